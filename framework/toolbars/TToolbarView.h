#pragma once
#include <cstdint>
#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "framework/toolbars/ButtonCommands.h"
#include "framework/toolbars/ToolRecord.h"
#include "framework/toolbars/ToolStates.h"
#include "framework/views/RView.h"

class ToolCommandList;
struct ToolbarResourceData;

// A palette of tool buttons read from a 'TBAR' resource, in groups laid out in rows or
// columns of fixed cells. Mode tools make their command the program's current tool (shared
// by every global toolbar, ToolbarList.h); command buttons send their menu command and
// follow its enabling. A tool with variants shows a triangle: holding it opens the strip of
// its variants, clicking it while selected steps to the next variant.
class TToolbarView : public RView {
public:
    static constexpr int16_t kToolWidth = 23;
    static constexpr int16_t kToolHeight = 21;
    static constexpr int16_t kGroupSpacing = 5;
    static constexpr int32_t kToolChangeEvent = 1603;
    static constexpr int16_t kIconSelectedOffset = 50;

    TToolbarView() = default;
    ~TToolbarView() override;

    virtual bool SelectTool(int16_t command);
    virtual void PrepareForMenuSetup();
    virtual void UpdateAfterMenuSetup();
    virtual void EnableTool(int16_t command, bool enabled);
    virtual void SetToolState(int16_t command, bool enabled, bool on);
    virtual bool IsGlobal() { return true; }
    virtual void DrawTool(int16_t command, ToolRecord& tool, bool on, bool dimmed, int32_t icon);
    virtual void ShowVariantsMenu(ToolRecord& tool);
    virtual bool HandleToolClick(int16_t command);

    void FinishCreate(RDocument* document) override;
    void GetPreferredSize(int32_t kind, ShortPoint* size, bool apply) override;
    void Draw(const LongRect& rect) override;
    bool DispatchMouseDown(const LongPoint& localPoint, REvent* event, void* data) override;
    void AdjustCursor(const LongPoint& point) override;
    bool ConvertsSizeFromDialogUnits() override { return false; }
    bool ConvertsLocationFromDialogUnits() override { return false; }

    // Reads the 'TBAR' resource of that ID (0 reads nothing; -5 when missing), recording
    // every command in the list when one is given. The toolbar ID becomes ID.
    void LoadTools(int16_t id, ToolCommandList* list);
    // One entry; insertAfter (-1 for none) names a mode tool whose group a new group
    // follows.
    void AddEntry(int16_t command, int16_t key, const RString& title, int16_t menuCommand,
                  int32_t iconID, ToolCommandList* list, int16_t insertAfter);
    void RemoveAllTools();
    // Lays the tools out for a layout kind (2 horizontal, 4 vertical, else free).
    void FitToOrientation(int32_t kind);
    void SelectToolHere(int16_t command, bool redraw);
    // Draws one tool at once, pressed or not, when the view can draw.
    void DrawToolState(ToolRecord& tool, bool on);
    void InvalidateTool(const ToolRecord& tool);

    ToolRecord* FindToolAt(const LongPoint& point);
    ToolRecord* FindSelectedTool();
    int32_t CountCommands() const;
    // 1-based index of the first group holding the command as a mode tool, 0 for none.
    int32_t FindGroupOf(int16_t command) const;
    bool HoldsCommand(int16_t command, bool anyKind) const;
    // The first enabled tool or variant with that key.
    bool FindToolByKey(uint16_t key, int16_t* command, int16_t* menuCommand) const;

    int16_t GetToolbarID() const { return toolbarID_; }
    int16_t GetSelectedCommand() const { return selectedCommand_; }
    bool IsVertical() const { return vertical_; }
    const RString63& GetToolSetName() const { return toolSetName_; }
    const std::vector<ToolGroup>& GetGroups() const { return groups_; }
    int16_t GetToolWidth() const { return toolWidth_; }
    int16_t GetToolHeight() const { return toolHeight_; }

protected:
    void SetSelectedCommand(int16_t command) { selectedCommand_ = command; }

private:
    void ApplyResource(const ToolbarResourceData& data, ToolCommandList* list);
    void EnsureCurrentGroup(int16_t insertAfter);
    ToolGroup* CurrentGroup();
    ToolRecord* CurrentTool();
    void AddCommandEntry(int16_t command, int16_t key, const RString& title, int16_t menuCommand,
                         int32_t iconID);
    void DrawVariantMark(const ToolRecord& tool);
    // A new tool at the end of the group, with a slot of its own.
    ToolRecord& AppendTool(ToolGroup& group);
    // The tool in a slot; null for the slot of a tool that was removed.
    ToolRecord* ToolInSlot(uint32_t slot);
    template <typename Visit>
    void ForEachTool(Visit visit) {
        for (ToolGroup& group : groups_) {
            for (ToolRecord& tool : group) visit(tool);
        }
    }

    int16_t toolbarID_ = 0;
    int16_t selectedCommand_ = 0;
    bool vertical_ = false;
    ToolStates states_{GetButtonCommands()};
    std::vector<ToolGroup> groups_;
    // Tools by slot, made again after the groups change, as their records move.
    std::vector<ToolRecord*> toolsBySlot_;
    bool toolsBySlotStale_ = true;
    int32_t currentGroup_ = -1;
    int32_t currentTool_ = -1;
    RString63 toolSetName_;
    int16_t toolWidth_ = kToolWidth;
    int16_t toolHeight_ = kToolHeight;
    int16_t groupSpacing_ = kGroupSpacing;
};

// A toolbar of one window: it keeps its own selected tool, reports changes with command
// 1600 and stays out of the program's toolbar list.
class TLocalToolbarView : public TToolbarView {
public:
    static constexpr int32_t kToolChangedCommand = 1600;

    bool ConvertsLocationFromDialogUnits() override { return true; }
    bool SelectTool(int16_t command) override;
    void PrepareForMenuSetup() override {}
    void UpdateAfterMenuSetup() override {}
    bool IsGlobal() override { return false; }
    bool HandleToolClick(int16_t command) override;
};

// A module's tools: a global toolbar with nothing of its own.
class TModuleToolView : public TToolbarView {};
