#pragma once
#include <cstdint>

class TTree;

// What the scene model asks of a window module: the record the module keeps per node.
// The shell manager gives every module its record index (1-based); a node keeps the
// module's record at that index.
class TSceneModule {
public:
    uint16_t GetRecordIndex() const { return recordIndex_; }
    void SetRecordIndex(uint16_t index) { recordIndex_ = index; }

    // A new record of the module for the node, owned by the node until it hands it back.
    virtual void* CreateObjectRecord(TTree* node) = 0;
    virtual void DeleteObjectRecord(void* record) = 0;
    // A command of the module's own, with its object: a camera attaching itself to a view
    // ('adtc') or leaving it ('rmtc'). Default: nothing.
    virtual void Do(uint32_t, void*) {}

protected:
    ~TSceneModule() = default;

private:
    uint16_t recordIndex_ = 0;
};
