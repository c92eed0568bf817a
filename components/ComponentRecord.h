#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/memory/PooledObject.h"
#include "foundation/strings/RString.h"
#include "hostapi/ComSlots.h"
#include "winsys/api/WinCom.h"

class ExtensionModule;
class TComponentInstance;
class TExternComponentEntries;
class TParamMap;

using InstanceCreator = TComponentInstance* (*)();

// The description of one component: its family and identifier, its names, and how to
// make its instances. The family owns its records.
class TComponentRecord : public PooledObject {
public:
    TComponentRecord(uint32_t family, uint32_t component, const char* name,
                     InstanceCreator creator);
    virtual ~TComponentRecord();
    TComponentRecord(const TComponentRecord&) = delete;
    TComponentRecord& operator=(const TComponentRecord&) = delete;

    // A new instance whose record is this one, or null.
    virtual TComponentInstance* CreateInstance() = 0;
    virtual uint32_t GetKind() const = 0;
    virtual void Unload() {}
    virtual void GetFileName(RString& name) const = 0;
    virtual bool HasResources() { return true; }
    // The library whose resources a call into the component makes current; null for a
    // component without one.
    ExtensionModule* GetModule() const { return module_; }

    uint32_t GetFamilyCode() const { return family_; }
    uint32_t GetComponentID() const { return component_; }
    const char* GetName() const { return name_; }
    const char* GetSecondName() const { return secondName_; }
    const char* GetComment() const { return comment_; }
    const char* GetVersion() const { return version_; }
    int16_t GetResourceID() const { return resourceID_; }
    const void* GetPrivateData() const { return privateData_; }
    int32_t GetPrivateDataSize() const { return privateSize_; }

    // Texts longer than their fields (63, 255 and 31 characters) are cut.
    void SetSecondName(const char* text);
    void SetComment(const char* text);
    void SetVersion(const char* text);
    void SetResourceID(int16_t id) { resourceID_ = id; }
    // The block is not copied; whoever registers it keeps it alive while the record lives.
    void SetPrivateData(const void* data, int32_t size) {
        privateData_ = data;
        privateSize_ = size;
    }
    // Keeps a copy of the block, freed with the record.
    void CopyPrivateData(const void* data, int32_t size);

    // The component's parameter map, read on the first call with the record's resources
    // current: 'pMAP' or 'PAMP' of the resource ID when the record has resources, else
    // "PMAP" of its library; an empty map when there is none. A failure while reading
    // keeps no map, so the next call reads again. Instances borrow the map.
    const TParamMap* GetParamMap();

protected:
    // The creator's new instance with this record in it.
    TComponentInstance* NewInstance();
    void SetModule(ExtensionModule* module) { module_ = module; }

private:
    uint32_t family_;
    uint32_t component_;
    char name_[64] = {};
    char secondName_[64] = {};
    char comment_[256] = {};
    char version_[32] = {};
    InstanceCreator creator_;
    const void* privateData_ = nullptr;
    std::vector<uint8_t> ownedPrivateData_;
    std::unique_ptr<TParamMap> paramMap_;
    int32_t privateSize_ = 0;
    int16_t resourceID_ = -1;
    ExtensionModule* module_ = nullptr;
};

// A component compiled into the program.
class TBuiltInComponentRecord : public TComponentRecord {
public:
    TBuiltInComponentRecord(uint32_t family, uint32_t component, const char* name,
                            InstanceCreator creator);

    TComponentInstance* CreateInstance() override { return NewInstance(); }
    uint32_t GetKind() const override;
    void GetFileName(RString& name) const override;
};

// A component of a C extension: its entries are bound when the first instance is made.
// The record owns its entry table.
class TExternalComponentRecord : public TComponentRecord {
public:
    TExternalComponentRecord(uint32_t family, uint32_t component, const char* name,
                             InstanceCreator creator, TExternComponentEntries* entries);
    ~TExternalComponentRecord() override;

    TComponentInstance* CreateInstance() override;
    uint32_t GetKind() const override;
    void Unload() override;
    void GetFileName(RString& name) const override;
    bool HasResources() override;

    TExternComponentEntries* GetEntries() const { return entries_; }

private:
    TExternComponentEntries* entries_;
};

// A component of a COM extension: each instance holds an object of the library's class
// factory, and each object made keeps one load of the library until the record goes.
class TCOMComponentRecord : public TComponentRecord {
public:
    TCOMComponentRecord(uint32_t family, uint32_t component, const char* name,
                        InstanceCreator creator, const GUID& interfaceID, const GUID& classID,
                        ExtensionModule* module);
    ~TCOMComponentRecord() override;

    TComponentInstance* CreateInstance() override;
    uint32_t GetKind() const override;
    void GetFileName(RString& name) const override;
    bool HasResources() override;

    // A new, initialised object, or null.
    KVComponentObject* CreateCOMObject();
    int32_t GetObjectCount() const { return objectCount_; }

private:
    GUID interfaceID_;
    GUID classID_;
    int32_t objectCount_ = 0;
};
