# Writes a site folder's service worker, SITE/service-worker.js, from
# TEMPLATE (service_worker.js): the list of every file the folder holds
# besides the worker, and the build's identity, VERSION and a hash of those
# files' names and bytes. Run as a script after everything else of the site
# is in place:
#   cmake -DSITE=DIR -DVERSION=X.Y.Z -DTEMPLATE=FILE -P site_worker.cmake
# The worker is rewritten only when it changes.
foreach(name SITE VERSION TEMPLATE)
  if(NOT DEFINED ${name} OR "${${name}}" STREQUAL "")
    message(FATAL_ERROR "site_worker.cmake: -D${name}=... is missing")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${SITE}")
  message(FATAL_ERROR "site_worker.cmake: the site folder ${SITE} does not exist")
endif()
if(NOT EXISTS "${TEMPLATE}")
  message(FATAL_ERROR "site_worker.cmake: the worker's template ${TEMPLATE} does not exist")
endif()

set(worker service-worker.js)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SITE}" "${SITE}/*")
list(REMOVE_ITEM files ${worker})
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "site_worker.cmake: the site folder ${SITE} holds no files")
endif()
set(summary "")
set(listed "")
foreach(file IN LISTS files)
  if(file MATCHES "['\\\\\n]")
    message(FATAL_ERROR "site_worker.cmake: ${SITE}/${file}: a quote, backslash or line break in a file name")
  endif()
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND summary "${hash} ${file}\n")
  if(listed)
    string(APPEND listed ", ")
  endif()
  string(APPEND listed "'${file}'")
endforeach()
string(SHA256 hash "${summary}")
string(SUBSTRING "${hash}" 0 16 hash)
set(SHIP_SITE_BUILD "${VERSION}-${hash}")
set(SHIP_SITE_FILES "${listed}")
configure_file("${TEMPLATE}" "${SITE}/${worker}" @ONLY)
