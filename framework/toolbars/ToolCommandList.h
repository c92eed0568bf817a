#pragma once
#include <cstdint>
#include <vector>

// The commands one 'TBAR' resource defines, in order, and its first mode tool (0 none).
class ToolCommandList {
public:
    void Clear();
    void Add(int16_t command) { commands_.push_back(command); }
    // Enables each command in every toolbar that holds it.
    void EnableAll() const;
    bool Contains(int16_t command) const;
    int16_t GetFirstModeTool() const { return firstModeTool_; }
    void SetFirstModeTool(int16_t command) { firstModeTool_ = command; }
    const std::vector<int16_t>& GetCommands() const { return commands_; }

private:
    std::vector<int16_t> commands_;
    int16_t firstModeTool_ = 0;
};
