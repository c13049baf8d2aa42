# Copies the listed files (paths relative to SOURCE) into DESTINATION, touching only those whose
# content changed, so that what depends on an unchanged copy is not redone. Files left in the
# copy's folders that the list no longer names are removed. Then touches STAMP.
# Usage: cmake -DSOURCE=... -DDESTINATION=... -DFILES=a,b/c -DSTAMP=... -P copy_files.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" FILES "${FILES}")
set(folders)
foreach(file IN LISTS FILES)
  cmake_path(GET file PARENT_PATH folder)
  file(MAKE_DIRECTORY ${DESTINATION}/${folder})
  file(COPY_FILE ${SOURCE}/${file} ${DESTINATION}/${file} ONLY_IF_DIFFERENT)
  if(folder)
    list(APPEND folders ${folder})
  endif()
endforeach()

list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE present RELATIVE ${DESTINATION} ${DESTINATION}/${folder}/*)
  foreach(file IN LISTS present)
    if(NOT file IN_LIST FILES)
      file(REMOVE ${DESTINATION}/${file})
    endif()
  endforeach()
endforeach()

file(TOUCH ${STAMP})
