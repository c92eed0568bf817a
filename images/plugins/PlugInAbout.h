#pragma once

class PlugInRecord;

// The plug-in's about box: its library loaded and the entry bound for this call only
// (-108 when the library exports none), the about selector called with the about block
// and a data value of 0. The block is freed and the library unloaded on every way out; a
// non-zero result is then raised as a failure.
void ShowPlugInAbout(const PlugInRecord& record);
