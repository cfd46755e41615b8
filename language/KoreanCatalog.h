#pragma once

#include <cstddef>

// The Korean catalog, as msgfmt compiles it (a GNU .mo file), built into a
// program that has no catalog folder to read it from; empty where msgfmt was
// missing at build time.
extern const unsigned char kKoreanCatalog[];
extern const std::size_t kKoreanCatalogSize;
