#pragma once
// Letter case folding for comparing bonus names: Latin letters (ASCII and Latin-1, with Ÿ) and
// the Cyrillic letters (the Cyrillic block and its supplement and extension, Ё/ё included) fold
// to the small letter of their pair, as Unicode's simple case folding does. Every other
// character, letters of other scripts included, folds to itself.

namespace mekanor::calc {

char16_t foldCase(char16_t unit);

}  // namespace mekanor::calc
