#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/strings/RString.h"

class RFileSpec;

// The options callback: reason 1 the options button was pressed, 2 the type changed (also
// once as the dialog opens); answers the button's state: 0 shown and enabled, 1 shown and
// disabled, 2 left as it is, 3 hidden. Without a callback the button is hidden.
using FileDialogOptionsCallback = int32_t (*)(int32_t reason, int32_t command,
                                              const PointerList* types, uint32_t currentType,
                                              void* data);
// The name check of save dialogs, handed the full path chosen: step 1 asks whether the
// name is to be checked, step 2 whether the user must confirm it, step 3 reports the
// confirmation.
using FileDialogNameCheck = bool (*)(int32_t step, const char* name, void* data);

// Shows the open (open true) or save dialog for the file types and answers whether a file
// was chosen; the file spec then holds its path and *type the type chosen: for save
// the chosen file type's code (or a grouped document type), for open the current type or
// '****' for the all-files entry. A save asked for with a document kind as its type raises
// -5. A name the save dialog refuses (an extension of more than three characters, "?" or
// "*"), or one on a CD-ROM drive (after an alert), shows the dialog again.
bool RunOpenSaveDialog(bool open, const RString& title, int32_t command, RFileSpec* file,
                       const PointerList* types, uint32_t* type, FileDialogOptionsCallback options,
                       void* optionsData, FileDialogNameCheck nameCheck, void* nameCheckData);
