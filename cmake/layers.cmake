# The layers and what each may include. A library that reaches past its layer does not compile:
# every header it must not see is shadowed, ahead of the real one on its include path, by a header
# that stops the build with the reason. The libraries it must not use (Qt, GStreamer, X11, libjpeg)
# are not on its include path at all, or shadowed where the system keeps them in /usr/include.

# Project folders, from the bottom up. storage/ (what is on disk: names, AVI files, their repair)
# needs no platform library, and every layer may use it.
set(VIDMORA_LAYERS storage system recording controls app os windowing capture main)

# A header's file name says what it holds: two headers of one name in two layers would read alike
# in an include list and in a search, so the build refuses them.
set(_all_headers)
foreach(layer ${VIDMORA_LAYERS})
  file(GLOB_RECURSE _layer_headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.h)
  list(APPEND _all_headers ${_layer_headers})
endforeach()
foreach(header ${_all_headers})
  get_filename_component(_name ${header} NAME)
  if(DEFINED _first_${_name})
    message(FATAL_ERROR "two headers named ${_name}: ${_first_${_name}} and ${header}; give one a name of its own")
  endif()
  set(_first_${_name} ${header})
endforeach()

# Library headers that sit in /usr/include, where every target would find them.
set(VIDMORA_SYSTEM_WIDE_PLATFORM_HEADERS
  X11/X.h X11/Xlib.h X11/Xutil.h X11/Xatom.h X11/keysym.h X11/keysymdef.h X11/XKBlib.h X11/Xproto.h
  xcb/xcb.h xcb/xproto.h jpeglib.h windows.h)

# vidmora_layer(TARGET FOLDER ALLOWS folder... [PLATFORM_FREE])
# FOLDER's own headers and those of the ALLOWS folders may be included; the other project folders
# may not. PLATFORM_FREE also refuses the platform libraries' headers.
function(vidmora_layer target folder)
  cmake_parse_arguments(ARG "PLATFORM_FREE" "" "ALLOWS" ${ARGN})
  set(dir ${CMAKE_BINARY_DIR}/refused-includes/${target})
  file(REMOVE_RECURSE ${dir})
  set(refused)
  foreach(other ${VIDMORA_LAYERS})
    if(NOT other STREQUAL folder AND NOT other IN_LIST ARG_ALLOWS AND NOT other STREQUAL storage)
      file(GLOB_RECURSE headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${other}/*.h)
      list(APPEND refused ${headers})
    endif()
  endforeach()
  if(ARG_PLATFORM_FREE)
    list(APPEND refused ${VIDMORA_SYSTEM_WIDE_PLATFORM_HEADERS})
  endif()
  foreach(header ${refused})
    file(WRITE ${dir}/${header}
      "#error \"${folder}/ may not include ${header}: it reaches the layers below only through their interfaces\"\n")
  endforeach()
  target_include_directories(${target} BEFORE PRIVATE ${dir})
endfunction()
