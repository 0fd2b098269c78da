#pragma once
#include <filesystem>
#include <string>

namespace platform {

class Animator;
struct CharacterPoseInput;

/// Which animators are drawn as posed figures and which of their parameters drive the
/// pose. The game's names come from content (`render/CharacterFigure.json`):
///   {"controller": "animators/Character",
///    "parameters": {"speed": "Speed", "speedMultiplier": ..., "carrying": ..., "falling": ...,
///                   "fallFront": ..., "intro": ..., "introPose": ..., "angry": ...}}
/// A parameter left out reads as zero (false). Without a binding nothing is a figure.
struct CharacterFigureBinding {
    std::string controller;  // asset path of the controller whose animators are figures
    std::string speed, speedMultiplier, carrying, falling, fallFront, intro, introPose, angry;

    /// Reads `file`; false with `error` naming the file and the field for a bad one.
    static bool Load(const std::filesystem::path& file, CharacterFigureBinding& out, std::string& error);

    bool Drives(const Animator& animator) const;
    /// This frame's pose input from the animator's parameters (the clip is left to the caller).
    void Read(const Animator& animator, CharacterPoseInput& in) const;
};

}  // namespace platform
