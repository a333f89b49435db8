// The library's exported entry points.

#include "calc/front/CalculateComponent.h"
#include "com/Server.h"

namespace {
const com::ClassInfo kClasses[] = {
    {calc::CalculateComponent::kProgID, calc::CalculateComponent::kClassID,
     &calc::CalculateComponent::create},
};
}  // namespace

ROLLWERK_COM_SERVER(kClasses)
