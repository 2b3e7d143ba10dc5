// Linked into the runtime: SDL's audio calls these from its own JS without asking for them.
mergeInto(LibraryManager.library, {
  skyrun_sdl_audio_needs: function () {},
  skyrun_sdl_audio_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
});
