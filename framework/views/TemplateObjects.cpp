#include "framework/views/TemplateObjects.h"

#include "foundation/failure/Failure.h"
#include "foundation/objects/RObjectStream.h"

namespace {

int32_t gNesting = 0;

}  // namespace

RObject* ReadNewObject(RObjectStream& stream, int32_t* index) {
    ObjectReferenceTable* table = ObjectReferenceTable::GetCurrent();
    *index = table != nullptr ? table->Count() + 1 : 0;
    RObject* object = stream.ReadObject();
    if (object == nullptr || table == nullptr) return object;
    return table->GetObject(*index) == object ? object : nullptr;
}

void DiscardNewObject(RObject* object, int32_t index) {
    if (object == nullptr) return;
    if (ObjectReferenceTable* table = ObjectReferenceTable::GetCurrent(); table && index > 0)
        table->ForgetFrom(index);
    delete object;
}

TemplateNestingGuard::TemplateNestingGuard() {
    if (gNesting >= kMaxNesting) RaiseFailure(kFailGeneral);
    ++gNesting;
}

TemplateNestingGuard::~TemplateNestingGuard() {
    --gNesting;
}
