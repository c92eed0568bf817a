#pragma once
#include <string>

class ImageMemoryManager;
class TileCache;

// The tile caches of persistent images, made after start-up in the scratch volume's
// temporary folder with the image memory manager: one of 4096-byte tiles (minimum 4) that
// images of depth 8 and below are allocated from, and one of 8192-byte tiles (minimum 8)
// that lives as long as the program; the application's own cache serves deeper images.
// Each cache is made only when it does not exist yet. The manager owns the caches (and
// hands them scratch folder changes with the others); forget them before it goes.
void MakePersistentImageCaches(ImageMemoryManager& manager, const std::string& folder,
                               TileCache* applicationCache);
void ForgetPersistentImageCaches();

// Null until made.
TileCache* GetPersistentImageCache();
TileCache* GetLargePersistentImageCache();
TileCache* GetApplicationImageCache();
