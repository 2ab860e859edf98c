# The installed tree and the Debian package.
#
#   cmake --install build/release --prefix DIR    DIR/bin, DIR/lib, DIR/share/lor
#   (cd build/release && cpack -G DEB)            lor-translator_VERSION_ARCH.deb
#
# Every program finds its data and the other programs relative to its own place
# (platform/os/program_files.h), and the shared libraries through the run path $ORIGIN/../lib, so
# the tree works wherever it is put. The dictionaries are generated at set-up time, never
# committed: the install takes those the set-up built into BUILD/dict, and a package built from
# this tree carries them.

set(LOR_SHARE_DIR share/lor)

# lorworker is the engine of brevo serve, which starts the one beside it.
install(TARGETS lor lorworker loradd_program mivadd_program mivaddx lordic mivdic brevo winwatch
        RUNTIME DESTINATION bin)
# Private libraries of the programs and of front ends of other programs: no header, no link name.
install(TARGETS brevouser brevodll LIBRARY DESTINATION lib NAMELINK_SKIP)

install(FILES editors/loradd/LORADD.HLP editors/mivadd/MIVADD.HLP
        DESTINATION ${LOR_SHARE_DIR}/help)
install(DIRECTORY examples/ DESTINATION ${LOR_SHARE_DIR}/examples)
install(FILES README.md DESTINATION share/doc/lor)
install(DIRECTORY docs/ DESTINATION share/doc/lor/docs)

# The default dictionaries, built by the set-up into BUILD/dict ($LOR_DICTIONARY_DIR at install
# time names another folder of them, as the package test does); without them there is nothing
# to translate with, so the install stops and says how to make them.
# LORENG.TXT, the English forms lor's own rules get wrong, is read beside LOR.DIC.
set(lor_dictionary_files LOR.DIC LOR.NDX LORENG.TXT BREVODIC.DAT BREVODIC.NDX)
install(CODE "
  set(lor_dictionary_dir \"\$ENV{LOR_DICTIONARY_DIR}\")
  if(NOT lor_dictionary_dir)
    set(lor_dictionary_dir \"${CMAKE_BINARY_DIR}/dict\")
  endif()
  set(lor_dictionary_paths)
  foreach(name ${lor_dictionary_files})
    if(NOT EXISTS \"\${lor_dictionary_dir}/\${name}\")
      message(FATAL_ERROR \"\${lor_dictionary_dir}/\${name} is missing: the default \"
                          \"dictionaries are built at set-up time; run 'bash scripts/setup.sh' \"
                          \"(or scripts/build-dictionary.sh and \"
                          \"scripts/build-english-dictionary.sh for this build tree) first\")
    endif()
    list(APPEND lor_dictionary_paths \"\${lor_dictionary_dir}/\${name}\")
  endforeach()
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${LOR_SHARE_DIR}/dict\" TYPE FILE
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
       FILES \${lor_dictionary_paths})")

# The Debian package: the files above under /usr, the libraries it needs found by
# dpkg-shlibdeps from the programs themselves.
set(CPACK_PACKAGE_NAME lor-translator)
set(CPACK_PACKAGE_VERSION_MAJOR 1)
set(CPACK_PACKAGE_VERSION_MINOR 0)
set(CPACK_PACKAGE_VERSION_PATCH 0)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rule-based Spanish-to-English translator")
set(CPACK_PACKAGE_DESCRIPTION
    "lor translates Spanish text into English with a main dictionary, user dictionaries and
rules. brevo is its UTF-8 front end (files, batches, the X11 desktop). loradd and mivadd
edit the user dictionaries, mivaddx updates the English-to-Spanish main dictionary, and
libbrevodll.so gives other front ends the hot key and key playback.")
set(CPACK_PACKAGE_CONTACT "lor developers <lor-developers@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_GENERATOR DEB)
include(CPack)

# The installed tree, moved, with its programs off the PATH.
add_test(NAME install_tree
         COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/tests/install_test.sh ${CMAKE_BINARY_DIR}
                 $<TARGET_FILE:lordic> $<TARGET_FILE:mivdic> $<TARGET_FILE:brevodll_c_front_end>
                 ${PROJECT_SOURCE_DIR}/frontend/tests)

# The package installed, upgraded and removed on a fresh Debian system (a chroot). A package of
# a sanitizer or fuzz build is no package a user gets.
if(NOT LOR_SANITIZE AND NOT LOR_FUZZ)
  add_test(NAME deb_package
           COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/tests/deb_test.sh ${CMAKE_BINARY_DIR}
                   $<TARGET_FILE:lordic> $<TARGET_FILE:mivdic> $<TARGET_FILE:brevodll_c_front_end>
                   ${PROJECT_SOURCE_DIR}/frontend/tests)
  set_tests_properties(deb_package PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)
endif()
