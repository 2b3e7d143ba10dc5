// Linked into the runtime: SDL's audio calls these from its own JS without asking for them.
mergeInto(LibraryManager.library, {
  skyrun_sdl_audio_needs: function () {},
  skyrun_sdl_audio_needs__deps: ['$autoResumeAudioContext', '$dynCall'],

  // SDL asks for the status of every render target it switches to, and in a browser the
  // answer waits for the GPU to finish all that was handed to it before (a scene entry's
  // uploads): 20 ms and more of the page's thread on a phone. SDL's targets are textures of
  // RGBA bytes, complete by WebGL's rules whatever their size, so they are answered so here;
  // a lost context answers 0, as the browser's own call does then.
  emscripten_glCheckFramebufferStatus: function (target) {
    return GLctx.isContextLost() ? 0 : 0x8CD5 /* GL_FRAMEBUFFER_COMPLETE */;
  },
});
