#pragma once

// The program's window classes registered at start-up, one table of what exists: each
// class is registered in order and unregistered at quit. Answers whether all registered.
bool RegisterStartupClasses();
void UnregisterStartupClasses();
