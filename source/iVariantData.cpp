/*
 * Instantiates the abstract-class glue for iVariantData and anchors its destructor here.
 */
#include "zudirod/iVariantData.h"

namespace nVELDRA100 {

ZUDIROD_DEFINE_ABSTRACT_OBJECT_GLUE(iVariantData)

iVariantData::~iVariantData() = default;

}  // namespace nVELDRA100
