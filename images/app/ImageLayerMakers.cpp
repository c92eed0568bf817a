/*
 * Holds the single shared table of makers, which a reset turns back to all null.
 */
#include "images/app/ImageLayerMakers.h"

ImageLayerMakers& GetImageLayerMakers() {
    static ImageLayerMakers makers;
    return makers;
}

void ResetImageLayerMakers() {
    GetImageLayerMakers() = ImageLayerMakers{};
}
