/*
 * Builds toolbars from resource entries, lays their tools out, and keeps selection, key lookup and
 * enabled states. Entries pass one by one through AddEntry, where marker entries open and close
 * the groups and variant lists that later commands fall into. GetPreferredSize then gives the
 * tools the frames that hit testing and redrawing use, so it must have run with apply set before
 * either can work. A press starts an RToolbarTracker, which comes back through SelectTool. A
 * global toolbar selects through all toolbars, a local one only within itself.
 */
#include "framework/toolbars/TToolbarView.h"

#include <memory>

#include "foundation/events/RCommand.h"
#include "foundation/failure/Failure.h"
#include "foundation/menus/MenuSet.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"
#include "framework/application/RApplication.h"
#include "framework/toolbars/RToolbarTracker.h"
#include "framework/toolbars/ToolCommandList.h"
#include "framework/toolbars/ToolbarList.h"
#include "framework/toolbars/ToolbarResource.h"
#include "framework/windows/RWindow.h"
#include "platform/icons/RIconCache.h"

namespace {

// The plain and the dimmed look of every tool icon.
constexpr uint32_t kToolIconVariants = 5;
// Commands a resource names in place of its menu-less items go to this menu.
constexpr int16_t kToolMenuID = 128;

// The icon's key in the shared cache, its selected look beside it; a failure leaves the
// ID as the key.
int32_t AddToolIcons(int32_t iconID) {
    int32_t key = iconID;
    if (CatchFailure([&] {
            RIconCache* cache = GetIconCache();
            // The hilited look is drawn from the plain icon's number plus this offset, so both
            // looks are put in the cache.
            cache->AddIcon(iconID + TToolbarView::kIconSelectedOffset, kToolIconVariants);
            key = cache->AddIcon(iconID, kToolIconVariants);
        })) {
        key = iconID;
    }
    return key;
}

// A command button whose command has no menu item yet gets one, so its key works.
void AddMenuItemForCommand(int16_t menuCommand, const RString& title) {
    // Mode commands, numbers of 0 or below and programs without a menu bar get no item.
    if (IsModeMenuCommand(menuCommand) || menuCommand <= 0 || GetMainMenuBar() == nullptr) return;
    RString255 text;
    // An item that exists already and has some text is left as it is.
    if (GetCommandText(menuCommand, text) && text.GetByteLength() > 0) return;
    InsertMenuItem(kToolMenuID, title, -1, menuCommand, true);
}

// Right and bottom edges are outside.
bool Holds(const LongRect& rect, int32_t h, int32_t v) {
    // Tools that share an edge never both claim a point on it: with frames 0 to 24 and 24 to 48, h
    // = 24 belongs to the second.
    return h >= rect.left && h < rect.right && v >= rect.top && v < rect.bottom;
}

uint16_t LowerKey(uint16_t key) {
    return key >= 'A' && key <= 'Z' ? static_cast<uint16_t>(key + ('a' - 'A')) : key;
}

}  // namespace

TToolbarView::~TToolbarView() {
    GetToolbarList().Remove(this);
}

void TToolbarView::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    SetAcceptsMouse(true);
    REventHandler::SetEnabled(true);
    // A numeric identifier names the toolbar's resource; a four-character one (such as
    // 'tool' in toolbar windows) only names the view, which is filled later.
    const uint32_t identifier = GetViewIdentifier();
    LoadTools(identifier <= 0x7FFF ? static_cast<int16_t>(identifier) : 0, nullptr);
    // The toolbar joins the list once its tools are in place.
    if (IsGlobal()) GetToolbarList().Append(this);
}

void TToolbarView::LoadTools(int16_t id, ToolCommandList* list) {
    toolbarID_ = id;
    if (id == 0) return;
    GetIconCache();
    RResourceHandle* handle = FailIfNull(GetResource(kToolbarResourceType, id));
    if (handle == nullptr) return;
    std::unique_ptr<RResourceStream> stream(NewResourceStream(handle));
    const ToolbarResourceData data = ReadToolbarResource(*stream);
    // The data read is a copy, so the stream can be closed before the tools are built.
    stream.reset();
    ApplyResource(data, list);
}

void TToolbarView::ApplyResource(const ToolbarResourceData& data, ToolCommandList* list) {
    toolSetName_.Assign(data.name);
    RWindow* window = GetWindowView();
    // Only a global toolbar names its window; a local one sits in a window with a title of its
    // own.
    if (IsGlobal() && window != nullptr && window != static_cast<RView*>(this))
        window->SetTitle(toolSetName_);
    for (const ToolbarEntry& entry : data.entries) {
        // A resource entry's command doubles as its icon ID, and -1 places its group at the end.
        AddEntry(entry.command, entry.key, entry.title, entry.menuCommand, entry.command, list, -1);
    }
}

// The group still open for entries, or null when none is. The pointer holds only until groups are
// added or removed.
ToolGroup* TToolbarView::CurrentGroup() {
    if (currentGroup_ < 0 || currentGroup_ >= static_cast<int32_t>(groups_.size())) return nullptr;
    return &groups_[static_cast<size_t>(currentGroup_)];
}

ToolRecord* TToolbarView::CurrentTool() {
    ToolGroup* group = CurrentGroup();
    if (group == nullptr || currentTool_ < 0 || currentTool_ >= static_cast<int32_t>(group->size()))
        return nullptr;
    return &(*group)[static_cast<size_t>(currentTool_)];
}

// Opens a group if none is open, straight after the one holding insertAfter, or at the end when
// that is -1 or not found.
void TToolbarView::EnsureCurrentGroup(int16_t insertAfter) {
    if (CurrentGroup() != nullptr) return;
    const int32_t after = insertAfter != -1 ? FindGroupOf(insertAfter) : 0;
    if (after > 0) {
        // FindGroupOf counts from 1, so its result is already the index behind the group found: a
        // command in the second group gives 2, and the new group becomes groups_[2].
        groups_.insert(groups_.begin() + after, ToolGroup());
        currentGroup_ = after;
    } else {
        groups_.emplace_back();
        currentGroup_ = static_cast<int32_t>(groups_.size()) - 1;
    }
    currentTool_ = -1;
}

ToolRecord& TToolbarView::AppendTool(ToolGroup& group) {
    return group.emplace_back(&states_, states_.AddSlot());
}

// Finds a tool by its state slot through a table that is rebuilt on the first call after tools
// were added or removed. A slot with no tool gives null.
ToolRecord* TToolbarView::ToolInSlot(uint32_t slot) {
    if (toolsBySlotStale_) {
        toolsBySlot_.assign(states_.CountSlots(), nullptr);
        ForEachTool([&](ToolRecord& tool) { toolsBySlot_[tool.GetSlot()] = &tool; });
        toolsBySlotStale_ = false;
    }
    return slot < toolsBySlot_.size() ? toolsBySlot_[slot] : nullptr;
}

// Takes one entry, either a marker or a command. The entries begin variants, 10, 11, end variants,
// 12, end group make one group of two tools, the first holding 10 and 11 as variants and the
// second 12.
void TToolbarView::AddEntry(int16_t command, int16_t key, const RString& title, int16_t menuCommand,
                            int32_t iconID, ToolCommandList* list, int16_t insertAfter) {
    // Adding or removing a tool can move the others in memory, so the table of pointers must not
    // be used again as it stands.
    toolsBySlotStale_ = true;
    switch (command) {
        case kEndVariantsEntry:
            // A variant list in which no command was kept leaves no blank tool behind.
            if (ToolRecord* tool = CurrentTool(); tool != nullptr && tool->IsEmpty()) {
                CurrentGroup()->erase(CurrentGroup()->begin() + currentTool_);
            }
            currentTool_ = -1;
            break;
        case kBeginVariantsEntry:
            EnsureCurrentGroup(insertAfter);
            AppendTool(*CurrentGroup());
            // While this index is set, the commands that follow become variants of this tool.
            currentTool_ = static_cast<int32_t>(CurrentGroup()->size()) - 1;
            break;
        case kEndGroupEntry:
            // A group can end up empty when its commands all belong to other tool sets; it is
            // dropped.
            if (ToolGroup* group = CurrentGroup(); group != nullptr && group->empty()) {
                groups_.erase(groups_.begin() + currentGroup_);
            }
            currentGroup_ = -1;
            currentTool_ = -1;
            break;
        default:
            if (list != nullptr) list->Add(command);
            // The list above still gets a command that another set holds, but no group is opened
            // for it.
            if (IsGlobal() && ToolbarHoldsInOtherSet(toolSetName_, command)) break;
            EnsureCurrentGroup(insertAfter);
            AddCommandEntry(command, key, title, menuCommand, iconID);
            break;
    }
    // The first mode command met becomes the list's first mode tool, whether or not it was added
    // to this toolbar.
    if (list != nullptr && list->GetFirstModeTool() == 0 && IsModeMenuCommand(menuCommand) &&
        command != kEndGroupEntry && command != kBeginVariantsEntry &&
        command != kEndVariantsEntry) {
        list->SetFirstModeTool(command);
    }
}

void TToolbarView::AddCommandEntry(int16_t command, int16_t key, const RString& title,
                                   int16_t menuCommand, int32_t iconID) {
    ToolVariant variant;
    variant.command = command;
    variant.key = key;
    variant.title.Assign(title);
    variant.menuCommand = menuCommand;
    variant.icon = AddToolIcons(iconID);
    if (ToolRecord* tool = CurrentTool()) {
        tool->AddCommand(variant);
    } else {
        // The current tool stays unset, so the next plain command gets a tool of its own.
        AppendTool(*CurrentGroup()).AddCommand(variant);
    }
    AddMenuItemForCommand(menuCommand, title);
    // A local toolbar starts with its first mode tool selected.
    if (!IsGlobal() && selectedCommand_ == 0 && IsModeMenuCommand(menuCommand))
        selectedCommand_ = command;
}

void TToolbarView::RemoveAllTools() {
    // The tools point into the states, so they go first.
    groups_.clear();
    states_.Clear();
    toolsBySlotStale_ = true;
    selectedCommand_ = 0;
    currentGroup_ = -1;
    currentTool_ = -1;
}

// Lays the tools out along one direction by making the other limit generous: kind 2 allows a width
// of 1000, kind 4 a height of 1000, and other kinds keep about the current width.
void TToolbarView::FitToOrientation(int32_t kind) {
    const LongPoint& current = GetSize();
    ShortPoint size{ClampToShort(current.h), ClampToShort(current.v)};
    if (kind == 2) {
        size.h = 1000;
    } else if (kind == 4) {
        size.v = 1000;
    } else {
        size.h = ClampToShort(current.h + 1);
    }
    GetPreferredSize(kind, &size, true);
}

// Works out the size the tools need within the given limits and, with apply, also sets their
// frames and the view's size. Without apply only *size changes. An empty toolbar gives 0 by 0 and
// applies nothing.
void TToolbarView::GetPreferredSize(int32_t kind, ShortPoint* size, bool apply) {
    if (groups_.empty()) {
        *size = {0, 0};
        return;
    }
    bool vertical = kind == 4;
    int32_t width = size->h;
    int32_t height = size->v;
    // A limit of 0 means the view's own size and also picks the direction: width 0 asks for a
    // column, height 0 for rows. With both 0 the later test wins, giving rows.
    if (width == 0) {
        width = GetSize().h;
        vertical = true;
    }
    if (height == 0) {
        height = GetSize().v;
        vertical = false;
    }
    // A view that has no size yet counts as one tool wide or high.
    if (width == 0) width = toolWidth_;
    if (height == 0) height = toolHeight_;
    LongRect extent;
    GetExtent(&extent);
    const LongRect limit{extent.top, extent.left, extent.top + height, extent.left + width};
    for (const ToolGroup& group : groups_) {
        // Groups are never split across rows, so one group too wide for the limit turns the whole
        // toolbar into a column: 5 tools of 24 need 120 and do not fit in 100.
        if (width < static_cast<int32_t>(toolWidth_) * static_cast<int32_t>(group.size()))
            vertical = true;
    }
    int32_t x = extent.left;
    int32_t y = extent.top;
    LongRect all{extent.top, extent.left, extent.top, extent.left};
    bool first = true;
    for (ToolGroup& group : groups_) {
        const int32_t n = static_cast<int32_t>(group.size());
        LongRect area;
        if (vertical) {
            area = {y, x, y + n * toolHeight_, x + toolWidth_};
        } else {
            area = {y, x, y + toolHeight_, x + n * toolWidth_};
            // The group's last point must lie inside the limit. With tools 24 wide, spacing 6 and
            // width 100, two groups of two reach 0 to 48 and 54 to 102; the second ends at 101,
            // outside, and starts a new row.
            if (!Holds(limit, area.right - 1, area.bottom - 1)) {
                x = extent.left;
                y += toolHeight_ + groupSpacing_;
                area = {y, x, y + toolHeight_, x + n * toolWidth_};
            }
        }
        if (apply) {
            int32_t cell = 0;
            for (ToolRecord& tool : group) {
                // In a column the cells advance downwards, in a row to the right.
                const int32_t h = vertical ? x : x + cell * toolWidth_;
                const int32_t v = vertical ? y + cell * toolHeight_ : y;
                tool.frame = {ClampToShort(v), ClampToShort(h), ClampToShort(v + toolHeight_),
                              ClampToShort(h + toolWidth_)};
                ++cell;
            }
        }
        if (vertical) {
            y = area.bottom + groupSpacing_;
        } else {
            x = area.right + groupSpacing_;
        }
        // The first area replaces the empty starting rectangle; later ones widen it.
        if (first) {
            all = area;
        } else {
            all.Union(&all, area);
        }
        first = false;
    }
    *size = {ClampToShort(all.right - all.left), ClampToShort(all.bottom - all.top)};
    if (apply) {
        vertical_ = vertical;
        SetSize(LongPoint{size->v, size->h}, false);
        Invalidate();
    }
}

// Asks for the tool in the toolbars at large and reports whether it really became current, which
// tells RToolbarTracker whether to put the old look back.
bool TToolbarView::SelectTool(int16_t command) {
    SelectToolInToolbars(command, true);
    return GetCurrentToolCommand() == command;
}

// Makes the command this toolbar's selection, bringing it to the front of any tool that has it as
// a variant. A command not held here leaves nothing selected.
void TToolbarView::SelectToolHere(int16_t command, bool redraw) {
    const int16_t old = selectedCommand_;
    bool held = false;
    ForEachTool([&](ToolRecord& tool) {
        if (!tool.HoldsCommand(command, false)) return;
        tool.SwitchToVariant(command);
        held = true;
    });
    if (redraw) {
        // A second pass, after the variants are switched, so that a tool is compared by the
        // command it now shows. Both the old selection and the new one are redrawn.
        ForEachTool([&](ToolRecord& tool) {
            if (tool.data.command != 0 &&
                (tool.data.command == old || tool.data.command == command))
                InvalidateTool(tool);
        });
    }
    selectedCommand_ = held ? command : 0;
}

// The proposal of event 1603: the current tool and the one clicked.
struct ToolChangeProposal {
    int16_t current;
    int16_t proposed;
};

// Puts the change to the application's target, which refuses it by raising a silent cancel.
// Without a target the change is allowed.
bool TToolbarView::HandleToolClick(int16_t command) {
    RApplication* application = GetApplication();
    REventHandler* target = application != nullptr ? application->GetTarget() : nullptr;
    if (target == nullptr) return true;
    // The proposal lives only for this call, so a handler must not keep its address.
    ToolChangeProposal proposal{GetCurrentToolCommand(), command};
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { target->HandleEvent(kToolChangeEvent, this, &proposal); })) {
        if (failure->message == kSilentCancelMessage) return false;
        // Failures other than the silent cancel go on to the caller with their code and message.
        RaiseFailure(failure->code, failure->message);
    }
    return true;
}

// Has to run before the menus are set up, with UpdateAfterMenuSetup following, so that the states
// before and after can be compared.
void TToolbarView::PrepareForMenuSetup() {
    states_.SaveAndReset();
}

void TToolbarView::UpdateAfterMenuSetup() {
    // Most passes change nothing: the view is focused for the first tool that changed.
    if (!states_.FollowMenuCommands()) return;
    bool focused = false;
    states_.ForEachChanged([&](uint32_t slot) {
        ToolRecord* tool = ToolInSlot(slot);
        if (tool == nullptr) return;
        if (!focused) {
            // Focused once for the whole pass, however many tools changed.
            Focus(true);
            focused = true;
        }
        InvalidateTool(*tool);
    });
}

void TToolbarView::EnableTool(int16_t command, bool enabled) {
    ForEachTool([&](ToolRecord& tool) {
        if (tool.HasVariants()) {
            // In a tool with variants only the matching variant changes; the tool's own state is
            // left alone.
            if (tool.HoldsCommand(command, false)) tool.SetVariantEnabled(command, enabled);
        } else if (tool.data.command == command || tool.data.menuCommand == command) {
            // A tool without variants matches by its command or its menu command, and is turned
            // off whichever way it is set.
            tool.SetEnabled(enabled);
            tool.SetOn(false);
        }
    });
}

void TToolbarView::SetToolState(int16_t command, bool enabled, bool on) {
    ForEachTool([&](ToolRecord& tool) {
        if (!tool.HoldsCommand(command, true)) return;
        tool.SetEnabled(enabled);
        tool.SetOn(on);
    });
}

void TToolbarView::InvalidateTool(const ToolRecord& tool) {
    InvalidateLocalRect({tool.frame.top, tool.frame.left, tool.frame.bottom, tool.frame.right});
}

ToolRecord* TToolbarView::FindToolAt(const LongPoint& point) {
    ToolRecord* found = nullptr;
    ForEachTool([&](ToolRecord& tool) {
        const LongRect frame{tool.frame.top, tool.frame.left, tool.frame.bottom, tool.frame.right};
        // ForEachTool goes on to the end, so the test for null keeps the first match.
        if (found == nullptr && Holds(frame, point.h, point.v)) found = &tool;
    });
    return found;
}

ToolRecord* TToolbarView::FindSelectedTool() {
    ToolRecord* found = nullptr;
    // 0 stands for no selection and must not match a tool whose command is 0.
    if (selectedCommand_ == 0) return nullptr;
    ForEachTool([&](ToolRecord& tool) {
        if (found == nullptr && tool.data.command == selectedCommand_) found = &tool;
    });
    return found;
}

int32_t TToolbarView::CountCommands() const {
    int32_t count = 0;
    for (const ToolGroup& group : groups_) {
        for (const ToolRecord& tool : group) count += tool.CountCommands();
    }
    return count;
}

// Counts groups from 1, which leaves 0 free to mean that no group holds the command.
int32_t TToolbarView::FindGroupOf(int16_t command) const {
    for (size_t i = 0; i < groups_.size(); ++i) {
        for (const ToolRecord& tool : groups_[i]) {
            if (tool.HoldsCommand(command, false)) return static_cast<int32_t>(i) + 1;
        }
    }
    return 0;
}

bool TToolbarView::HoldsCommand(int16_t command, bool anyKind) const {
    for (const ToolGroup& group : groups_) {
        for (const ToolRecord& tool : group) {
            if (tool.HoldsCommand(command, anyKind)) return true;
        }
    }
    return false;
}

// The first match in layout order wins and case is ignored, so 'B' finds a tool with key 'b'. The
// outputs are written only when it returns true.
bool TToolbarView::FindToolByKey(uint16_t key, int16_t* command, int16_t* menuCommand) const {
    // Tools without a key carry 0, so a key of 0 would match them.
    if (key == 0) return false;
    const uint16_t wanted = LowerKey(key);
    for (const ToolGroup& group : groups_) {
        for (const ToolRecord& tool : group) {
            if (tool.HasVariants()) {
                for (const ToolVariant& variant : *tool.variants) {
                    // Each variant has its own key and enabled flag, and one that is not in front
                    // can still be found.
                    if (!variant.enabled || LowerKey(static_cast<uint16_t>(variant.key)) != wanted)
                        continue;
                    *command = variant.command;
                    *menuCommand = variant.menuCommand;
                    return true;
                }
            } else if (tool.IsEnabled() && tool.data.command != 0 &&
                       LowerKey(static_cast<uint16_t>(tool.data.key)) == wanted) {
                *command = tool.data.command;
                *menuCommand = tool.data.menuCommand;
                return true;
            }
        }
    }
    return false;
}

bool TToolbarView::DispatchMouseDown(const LongPoint& localPoint, REvent*, void*) {
    // A press between tools or on a dimmed toolbar is not taken. The tracker can therefore count
    // on starting on a tool.
    if (IsDimmed() || FindToolAt(localPoint) == nullptr) return false;
    PostCommand(new RToolbarTracker(this, localPoint));
    return true;
}

// Selects within this toolbar alone. Choosing the tool already selected succeeds without a new
// command; 0 clears the selection without asking HandleToolClick; a command not held here leaves
// nothing selected and gives false.
bool TLocalToolbarView::SelectTool(int16_t command) {
    if (command == GetSelectedCommand()) return true;
    if (command == 0 || HandleToolClick(command)) SelectToolHere(command, true);
    return GetSelectedCommand() == command;
}

// Announces the click with a queued command instead of asking for leave, so it never refuses. The
// queueing comes before SelectToolHere changes the selection.
bool TLocalToolbarView::HandleToolClick(int16_t) {
    QueueCommand(new RCommand(kToolChangedCommand, this, false, false, this));
    return true;
}
