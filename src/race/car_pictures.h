#pragma once
// The player cars' pictures in the paint their models take: "BossSprites/Boss<N>"
// (the side view the shop tiles, the new-car panel and the chest room show)
// and "UniqCarIcon/<N>" (the front view of the car-29 tile and the try-this-car
// offer), for N the car index. The front end draws them from the recipes
// "car:side:<N>:#RRGGBB" and "car:front:#RRGGBB", the colour being the
// record's body colour, which `WriteCarBodyLook` gives the model as "_Color".
#include <string>
#include <vector>

#include "content/car_record.h"

// Registers both pictures of every car of `cars` (index = car index), in place
// of the generated catalogue's; a picture with pixels of its own is kept.
void RegisterCarPictures(const std::vector<content::CarRecord>& cars);

// The recipes, as RegisterCarPictures registers them.
std::string CarSideRecipe(int carIndex, const content::CarRecord& record);
std::string CarFrontRecipe(const content::CarRecord& record);
