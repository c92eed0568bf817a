#pragma once

class TDrawing;

// Objects that hold on to a drawing register to be told when it is destroyed. There is
// at most one record per (drawing, owner) pair; the owner is only an identity.
using DrawingWatcherCallback = void (*)(TDrawing* drawing, void* owner);

// Replaces the pair's record, if any, by a new one at the end.
void RegisterDrawingWatcher(TDrawing* drawing, void* owner, DrawingWatcherCallback callback);
void UnregisterDrawingWatcher(TDrawing* drawing, void* owner);
// Calls back the drawing's watchers, the latest registered first, each record removed
// before its call. Callbacks may register and unregister during the walk; records of the
// drawing made during it are dropped uncalled, so none outlives the drawing.
void NotifyDrawingWatchers(TDrawing* drawing);
