#pragma once

#include <string>
#include <vector>

namespace dash {

class Behaviour;

/// The skin a reader wears: the stored "MaterialNumber", or skin 0 when the store holds a number
/// outside the catalogue (the game never writes one, a damaged or edited store can), which the
/// first reader of the session says in the log.
int wornSkin(const Behaviour& reader);

/// The material of a skin in a skin material array; empty (the renderer's own colour) when the
/// array is shorter than the catalogue, which the content check reports.
const std::string& skinMaterial(const std::vector<std::string>& materials, int skinNumber);

}  // namespace dash
