// JavaScript the game's program links with (--js-library): pulls in the runtime helpers
// that SDL2's browser audio calls but does not ask the linker for.
mergeInto(LibraryManager.library, {
  spoton_link_runtime__deps: ['$autoResumeAudioContext', '$dynCall'],
  spoton_link_runtime: function () {},
});
