#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/look/AnimationClip.h"
#include "engine/look/Material.h"
#include "engine/scene/AssetManifest.h"
#include "engine/scene/SceneDescription.h"

namespace dash {

class SceneList;
class World;

/// A game's content, owned in one place: its scene descriptions in build order, the materials and
/// animation clips they declare, which belong to the whole game (one name, one meaning: a name declared
/// again alike is the same thing, declared again differently it is refused), and the asset manifest that
/// says what each sound and picture is.
class Content {
public:
    Content();

    /// Takes a parsed scene; its materials and clips join the game's. False, with `error` naming both
    /// files, when one of them is declared differently by a scene taken before; then nothing of this
    /// scene is kept.
    bool add(SceneDescription scene, std::string& error);
    const std::vector<SceneDescription>& scenes() const { return scenes_; }
    const MaterialLibrary& materials() const { return *materials_; }
    const AnimationLibrary& clips() const { return *clips_; }
    const AssetManifest& assets() const { return assets_; }
    void setAssets(AssetManifest assets) { assets_ = std::move(assets); }
    /// The build index of the scene the game opens with.
    int opening() const { return opening_; }
    void setOpening(int index) { opening_ = index; }

private:
    std::vector<SceneDescription> scenes_;
    // Shared, so that the worlds playing this content look their names up here and never copy them.
    std::shared_ptr<MaterialLibrary> materials_;
    std::shared_ptr<AnimationLibrary> clips_;
    AssetManifest assets_;
    int opening_ = 0;
};

/// The content's scenes as a world's scene list, in build order: each builder builds its scene from the
/// content's description (which the list keeps alive).
std::shared_ptr<const SceneList> sceneListOf(const std::shared_ptr<const Content>& content);

/// From now on `world` finds the materials and clips its scenes name in `content`.
void useLooksOf(World& world, const std::shared_ptr<const Content>& content);

/// Gives `world` the content to play: its scene list and its looks.
void playContent(World& world, const std::shared_ptr<const Content>& content);

}  // namespace dash
