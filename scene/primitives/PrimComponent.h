#pragma once
#include <cstdint>

#include "components/ParamComponentInstance.h"

// The instance of a primitive extension ('prim'): the parameters that shape its geometry,
// animated as the master's parameter group 'PRIM'. The geometry calls themselves go
// through the external primitive that owns it (ExternalPrim.h).
class TPrimComponent : public TAnimParamComponent {
public:
    // A copy of the same component with the parameters and animation data (CopyFrom).
    TAnimParamComponent* CloneWithMode(int32_t mode) override;
};

// The 'prim' family's instance maker.
TComponentInstance* NewPrimComponent();
