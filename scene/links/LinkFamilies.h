#pragma once

class TComponentRegistry;

// The families 'link' (default 'lock') and 'treb' (default 'void'), with the display names
// their caller read.
void RegisterLinkFamily(TComponentRegistry& registry, const char* name);
void RegisterBehaviourFamily(TComponentRegistry& registry, const char* name);
