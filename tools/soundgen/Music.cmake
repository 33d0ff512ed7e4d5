# The game finds its assets next to the executable. In the build tree that folder links each of the
# sources' asset folders and holds beside them what is made at build time: the four music pieces,
# written once by soundgen and streamed from disk by the game (a piece held whole in memory costs
# some 6 MB). The package installs them with the other assets.
set(VK_BUILD_ASSETS ${CMAKE_BINARY_DIR}/assets)
if(IS_SYMLINK ${VK_BUILD_ASSETS})
  file(REMOVE ${VK_BUILD_ASSETS})  # the old whole-folder link; removes the link, not the sources
endif()
file(MAKE_DIRECTORY ${VK_BUILD_ASSETS})
file(GLOB VK_SOURCE_ASSET_ENTRIES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets ${CMAKE_SOURCE_DIR}/assets/*)
foreach(entry ${VK_SOURCE_ASSET_ENTRIES})
  if(NOT EXISTS ${VK_BUILD_ASSETS}/${entry})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets/${entry} ${VK_BUILD_ASSETS}/${entry} SYMBOLIC)
  endif()
endforeach()

if(NOT TARGET soundgen)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tools/soundgen ${CMAKE_BINARY_DIR}/tools/soundgen)
endif()
set(VK_MUSIC_DIR ${VK_BUILD_ASSETS}/Music)
set(VK_MUSIC_PIECES MusicMenu MusicGame1 MusicGame2 MusicGame3)
# Ogg Vorbis where the encoder is installed (a tenth of the size), 16-bit WAV otherwise; the game
# looks for either.
if(VORBIS_FOUND)
  set(VK_MUSIC_EXT ogg)
  set(VK_MUSIC_FORMAT --ogg)
else()
  set(VK_MUSIC_EXT wav)
  set(VK_MUSIC_FORMAT "")
  message(STATUS "libvorbis-dev not found: the music is built as WAV files")
endif()
set(VK_MUSIC_FILES "")
set(VK_MUSIC_ONLY "")
foreach(piece ${VK_MUSIC_PIECES})
  list(APPEND VK_MUSIC_FILES ${VK_MUSIC_DIR}/${piece}.${VK_MUSIC_EXT})
  list(APPEND VK_MUSIC_ONLY --only ${piece})
endforeach()
# A build switched between the formats must not leave the other one behind to be found first.
foreach(piece ${VK_MUSIC_PIECES})
  foreach(ext ogg wav)
    if(NOT ext STREQUAL VK_MUSIC_EXT)
      file(REMOVE ${VK_MUSIC_DIR}/${piece}.${ext})
    endif()
  endforeach()
endforeach()
# Made again only when the synthesiser's sources change, not whenever the tool is relinked.
file(GLOB VK_SYNTH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/core/audio/SoundSynth*.cpp
  ${CMAKE_SOURCE_DIR}/core/audio/SynthDsp.* ${CMAKE_SOURCE_DIR}/core/audio/SoundSynth*.h
  ${CMAKE_SOURCE_DIR}/core/audio/Pcm16.h ${CMAKE_SOURCE_DIR}/tools/soundgen/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/soundgen/OggWriter.*)
add_custom_command(OUTPUT ${VK_MUSIC_FILES}
  COMMAND soundgen ${VK_MUSIC_DIR} ${VK_MUSIC_ONLY} ${VK_MUSIC_FORMAT} --quiet
  DEPENDS ${VK_SYNTH_SOURCES}
  COMMENT "Synthesising the music pieces")
add_custom_target(vk_music ALL DEPENDS ${VK_MUSIC_FILES})
add_dependencies(vokarin vk_music)
install(FILES ${VK_MUSIC_FILES} DESTINATION share/vokarin/assets/Music)
