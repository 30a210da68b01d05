#pragma once
// Test-driving the editor's draft: the editor's model puts the draft up as a level of the
// driving scene (LevelEditor::StartTestDrive), the driving scene plays it, and leaving that
// scene (Garage or Next on its panels) comes back to the editor, where the draft is as it
// was (the model outlives the scenes).
//
// The driving scene picks its level from the store's SelectedLevel, so a test drive points
// it at the draft for the drive and puts the player's own choice back on the way out.

namespace engine {
class Engine;
}

namespace content {

// Starts a test drive of the draft (loads the driving scene behind the loading screen).
// False when the game has no editor.
bool StartTestDrive(engine::Engine& engine);
// Whether a test drive is on.
bool TestDriving(const engine::Engine& engine);
// Ends a test drive: the draft's level taken away, SelectedLevel back as it was, and the
// editor loads. False (nothing done) when no test drive is on.
bool EndTestDrive(engine::Engine& engine);

}  // namespace content
