/*
 * Turns its object by a fixed rotation on each update.
 */
#include "garage/shop_platform_rotater.h"

#include "engine/core/transform.h"

void ShopPlatformRotater::Update() {
    transform()->Rotate(axis * speed);
}
