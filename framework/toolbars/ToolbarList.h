#pragma once
#include <cstdint>

class PointerList;
class RWindow;
class RString;
class ToolCommandList;
class TToolbarView;

// The program's one current tool, shared by every global toolbar, and the services around
// it. A toolbar joins the list when it is created and leaves it when destroyed. While the
// application's target is asked about a change, the proposed tool is the current one.
// Program thread only.

// Created empty on first use.
PointerList& GetToolbarList();
// The pending proposal while the target is asked, else the selected command of the first
// listed toolbar that has one; 0 for none.
int16_t GetCurrentToolCommand();
// Makes the command current in every toolbar that holds it as a mode tool and deselects
// the others; nothing changes when the target refuses. 0 deselects without asking.
void SelectToolInToolbars(int16_t command, bool redraw);
// Asks the target with AskNext(current tool, pointer to the int16_t proposal): false, or
// the silent failure, refuses; without a target the change is allowed.
bool AskTargetToolChange(int16_t command);
void EnableToolInToolbars(int16_t command, bool enabled);
void SetToolStateInToolbars(int16_t command, bool enabled, bool on);
// The pair around the application's menu set-up.
void PrepareToolbarsForMenuSetup();
void UpdateToolbarsAfterMenuSetup();
TToolbarView* FindToolbarByID(int16_t id);
// Names agree up to the end of either or a ':' in either.
bool SameToolSet(const RString& a, const RString& b);
bool HasSiblingToolbar(TToolbarView* toolbar);
bool ToolbarHoldsInOtherSet(const RString& name, int16_t command);
bool FindToolByKeyInToolbars(uint16_t key, int16_t* command, int16_t* menuCommand);
// Puts the toolbar of that ID in the place of a shown toolbar of its tool set.
void ActivateToolbarByID(int16_t id);
// A toolbar window from view template 10000 with the resource's tools, docked at the top
// unless a toolbar of its tool set is listed already. The caller owns the list.
ToolCommandList* OpenToolbarWindow(int16_t tbarID);
// Deletes every listed toolbar that is in no view: the ones a tool set's window left
// outside, waiting to be swapped in. Nothing else owns them; the program frees them when it
// ends, after its windows.
void FreeDetachedToolbars();
// Whether palette and toolbar windows open when they are made (else they are only laid
// out); false unless the program shows its palettes.
bool ArePalettesShown();
void SetPalettesShown(bool shown);
// Opens a newly made palette window when palettes are shown, else only lays it out.
void OpenOrLayOutPalette(RWindow* window);
void SetCommandSpaceTool(int16_t command);
void SetSpaceTool(int16_t command);
int16_t GetCommandSpaceTool();
int16_t GetSpaceTool();
// Whether the space bar toggles to the space tool and tool keys switch for good: option
// bit 2 of the user-interface settings, off by default.
bool DoesSpaceBarToggleTools();
