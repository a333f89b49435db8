// The library's exported entry points.

#include "com/Server.h"
#include "validate/front/ValidateComponent.h"

namespace {
const com::ClassInfo kClasses[] = {
    {validate::ValidateComponent::kProgID, validate::ValidateComponent::kClassID,
     &validate::ValidateComponent::create},
};
}  // namespace

ROLLWERK_COM_SERVER(kClasses)
