#pragma once
#include <cstdint>

class RString;

// The path of a batch job's output: the source's folder (ending with its separator)
// followed by the name. A name that is empty, "." or "..", holds a path separator ('\',
// '/') or a drive colon, or that makes the path longer than 255 bytes would name a file
// outside that folder, or none: it is refused with -36 and the path is left alone.
void MakeOutputPath(const RString& folder, const RString& name, RString& path);

// The title an image change gives its document: the prefix, the title and the suffix,
// cut to 31 characters.
void DecorateTitle(const RString& prefix, const RString& title, const RString& suffix,
                   RString& decorated);
