#pragma once

class TComponentRegistry;

// The rendering families, in this order, named by 'STR#' 5110: 'rend' (1, default
// 'wmqR'), 'atmo' (2), 'back' (3), 'ambi' (11, default 'cobr'), 'drop' (12) and 'post'
// (13); the others have no default component. Runs once while the application registers
// its component families. Also installs the scene model's ambient-colour hook.
void RegisterRenderFamilies(TComponentRegistry& registry);
