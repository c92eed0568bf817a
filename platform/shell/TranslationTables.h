#pragma once

// The character translation between the file and the platform character sets, from
// 'TRSL' 128 along the resource chain. Without the resource texts are not translated.
void LoadTranslationTables();
void ReleaseTranslationTables();
