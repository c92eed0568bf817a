/*
 * Keeps one borrowed factory pointer, null until set, which must outlive its registration.
 */
#include "components/ParamMapObjects.h"

namespace {

const ParamMapFactory* gFactory = nullptr;

}  // namespace

void SetParamMapFactory(const ParamMapFactory* factory) {
    gFactory = factory;
}

const ParamMapFactory* GetParamMapFactory() {
    return gFactory;
}
