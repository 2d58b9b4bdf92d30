#include "table_ui/CardFaces.h"

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "table_ui/BasicCardImage.h"

void CardFaces::SyncAll() {
    if (!pool_) return;
    for (BaseCard* c : pool_->AllMade()) {
        BasicCardImage* img = c->cardImage;
        if (!img) continue;
        if (!img->FaceBuilt()) {
            if (!c->activeInHierarchy()) continue;
            img->BuildFace();
        }
        img->SyncFace();
    }
}
