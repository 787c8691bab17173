# The source files of each library, by name, for the desktop build and the web build.
# A new file joins a library by being written here; the test layering.sources_listed
# fails when a source in the rules' or the platform's folders is in no list.
set(delvaro_cli_sources platform/cli/cli.cpp platform/options.cpp)
set(delvaro_mapio_sources
  ui/atlas_file.cpp
  world/map_picture.cpp
  world/bmp_reader.cpp
  world/map_text.cpp
  world/map_facts.cpp)
set(delvaro_core_sources
  world/world_state.cpp
  sim/enemies.cpp
  sim/explosions.cpp
  sim/tick.cpp
  play/commands.cpp
  play/outcome.cpp
  play/player.cpp
  play/startlevel.cpp
  ui/drawing.cpp
  ui/form.cpp
  ui/form_create.cpp
  ui/player_aids.cpp)
# The built-in pictures decoded with libjpeg: the desktop's (the page decodes its own).
set(delvaro_pictures_sources ui/pictures.cpp)
set(delvaro_files_sources platform/files.cpp platform/map_file.cpp)
set(delvaro_mixer_sources platform/sound/mixer.cpp platform/sound/wave_file.cpp)
set(delvaro_scripted_sources platform/scripted/scripted_platform.cpp)
set(delvaro_tape_sources
  platform/tape/player.cpp
  platform/tape/recorder.cpp
  platform/tape/script.cpp
  platform/tape/tape.cpp)
set(delvaro_sdl_sources
  platform/sdl/boxes.cpp
  platform/sdl/compose.cpp
  platform/sdl/display.cpp
  platform/sdl/editor_window.cpp
  platform/sdl/fonts.cpp
  platform/sdl/keys.cpp
  platform/sdl/raster.cpp
  platform/sdl/replay.cpp
  platform/sdl/sdl_platform.cpp
  platform/sdl/sound.cpp
  platform/sdl/x11_errors.cpp)
# The level editor's model and behaviour, without the window system.
set(delvaro_editor_sources
  editor/editor.cpp
  editor/map_file.cpp
  editor/model.cpp
  editor/solver_job.cpp)
# The programs' own files, beside their libraries.
set(delvaro_game_main platform/sdl/main.cpp)
