#pragma once

// Starts the status and progress feedback afresh: the busy cursor animation on and each
// kind of busy cursor from its first cursor. The status view classes, the corner views and
// the progress bar are filed with the class registry by name.
void InitStatusUnit();
