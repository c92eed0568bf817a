/*
 * Keeps a registry in memory: trees of named keys below predefined roots, and a table of the
 * handles given out. The API calls turn a handle into a root and path and walk the tree afresh
 * each time, while the control functions edit the tree directly by root and path. All of them
 * share the one Registry in State, built with its seeded keys at first use. ResetRegistry replaces
 * it whole, which also forgets the open handles and restarts their numbering.
 */
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinRegistry.h"
#include "winsys/api/WinsysPaths.h"
#include "winsys/control/RegistryControl.h"
#include "winsys/system/StateReset.h"
#include "winsys/video/AviHandler.h"

namespace {

// A key has one unnamed value, absent until it is set. Children are held by pointer, so a Key
// stays at its address when the vector beside it grows.
struct Key {
    std::optional<std::string> value;
    std::vector<std::pair<std::string, std::unique_ptr<Key>>> children;

    Key* Child(const std::string& name) {
        for (auto& [childName, child] : children)
            if (NamesEqualIgnoringCase(childName, name)) return child.get();
        return nullptr;
    }
};

struct Registry {
    std::map<HKEY, Key> roots;
    // An open key is its root and its path, so that removing a key leaves no dangling handle.
    std::map<uintptr_t, std::pair<HKEY, std::string>> open;
    // Numbers only count up until a reset, so a closed handle does not come to mean another key.
    uintptr_t nextKey = 0x58000000;
};

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path + '\\') {
        if (c != '\\') {
            part.push_back(c);
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    return parts;
}

// Missing keys along the path are created; an existing one keeps the spelling it was first given,
// since the lookup ignores case.
void SetIn(Registry& registry, HKEY root, const std::string& path, const std::string& value) {
    Key* key = &registry.roots[root];
    for (const std::string& name : Components(path)) {
        Key* child = key->Child(name);
        if (child == nullptr)
            child = key->children.emplace_back(name, std::make_unique<Key>()).second.get();
        key = child;
    }
    key->value = value;
}

// The keys the system's own libraries register.
Registry Seeded() {
    Registry registry;
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) registry.roots[root];
    SetIn(registry, HKEY_CLASSES_ROOT, "avifile\\Extensions\\AVI", kAviFileHandlerClassText);
    return registry;
}

Registry& State() {
    static Registry registry = Seeded();
    return registry;
}

// The root and path an open or predefined key stands for.
bool Locate(HKEY key, std::pair<HKEY, std::string>& where) {
    Registry& registry = State();
    // Being in roots is what makes a handle predefined, and such a handle stands for its root with
    // an empty path.
    if (registry.roots.count(key) != 0) {
        where = {key, {}};
        return true;
    }
    auto found = registry.open.find(reinterpret_cast<uintptr_t>(key));
    if (found == registry.open.end()) return false;
    where = found->second;
    return true;
}

// An empty path finds the root itself.
Key* Find(HKEY root, const std::string& path) {
    Key* key = &State().roots[root];
    for (const std::string& name : Components(path))
        if (key = key->Child(name); key == nullptr) return nullptr;
    return key;
}

// The key below an open one; ERROR_SUCCESS or the error to answer.
LONG Below(HKEY key, LPCSTR subKey, std::pair<HKEY, std::string>& where, Key*& found) {
    if (!Locate(key, where)) return LONG(ERROR_INVALID_HANDLE);
    if (subKey != nullptr && *subKey != '\0') where.second += std::string("\\") + subKey;
    // A handle whose key was removed gets ERROR_FILE_NOT_FOUND here, and works again once the same
    // path is recreated.
    found = Find(where.first, where.second);
    return found == nullptr ? LONG(ERROR_FILE_NOT_FOUND) : LONG(ERROR_SUCCESS);
}

}  // namespace

LONG RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
    if (result == nullptr) return LONG(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    std::pair<HKEY, std::string> where;
    Key* found = nullptr;
    if (LONG error = Below(key, subKey, where, found); error != LONG(ERROR_SUCCESS)) return error;
    // Opening the same key twice gives two handles, each closed on its own.
    const uintptr_t number = State().nextKey++;
    State().open[number] = where;
    *result = reinterpret_cast<HKEY>(number);
    return LONG(ERROR_SUCCESS);
}

LONG RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR value, LONG* size) {
    std::pair<HKEY, std::string> where;
    Key* found = nullptr;
    if (LONG error = Below(key, subKey, where, found); error != LONG(ERROR_SUCCESS)) return error;
    if (size == nullptr) return LONG(ERROR_INVALID_PARAMETER);
    // A key without a value reads as an empty string, which needs a size of 1.
    const std::string text = found->value.value_or("");
    const LONG needed = LONG(text.size() + 1);
    // The capacity is saved before the needed size overwrites it. Both count the terminator, so
    // "abc" needs 4, and a caller whose buffer is null or too small still learns the size.
    const LONG capacity = *size;
    *size = needed;
    if (value == nullptr) return LONG(ERROR_SUCCESS);
    if (capacity < needed) return LONG(ERROR_MORE_DATA);
    text.copy(value, text.size());
    value[text.size()] = '\0';
    return LONG(ERROR_SUCCESS);
}

LONG RegCloseKey(HKEY key) {
    if (State().roots.count(key) != 0) return LONG(ERROR_SUCCESS);
    return State().open.erase(reinterpret_cast<uintptr_t>(key)) == 1 ? LONG(ERROR_SUCCESS)
                                                                       : LONG(ERROR_INVALID_HANDLE);
}

void SetRegistryValue(HKEY root, const std::string& path, const std::string& value) {
    SetIn(State(), root, path, value);
}

void RemoveRegistryKey(HKEY root, const std::string& path) {
    const std::vector<std::string> names = Components(path);
    // A path without parts would mean the root, which is not removed.
    if (names.empty()) return;
    Key* parent = &State().roots[root];
    for (size_t i = 0; i + 1 < names.size() && parent != nullptr; ++i) parent = parent->Child(names[i]);
    if (parent == nullptr) return;
    // Erasing the child frees its whole subtree.
    std::erase_if(parent->children,
                  [&](const auto& child) { return NamesEqualIgnoringCase(child.first, names.back()); });
}

void ResetRegistry() {
    State() = Seeded();
}
