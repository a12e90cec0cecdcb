# Installation under the usual prefixes and the Debian package.
# A package's config file (CLI11's, nlohmann_json's) may have included
# GNUInstallDirs already and left an empty DOCDIR, which then defaults to the
# project's name with an underscore, as a plain variable that hides the
# cache entry: both are set.
if(NOT CMAKE_INSTALL_DOCDIR OR CMAKE_INSTALL_DOCDIR STREQUAL "share/doc/${PROJECT_NAME}")
  set(CMAKE_INSTALL_DOCDIR "share/doc/polychoric-bayes" CACHE PATH "Documentation folder" FORCE)
  set(CMAKE_INSTALL_DOCDIR "share/doc/polychoric-bayes")
endif()
include(GNUInstallDirs)

install(TARGETS polychoric-bayes RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/polychoric-bayes.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/polychoric-bayes.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        FILES_MATCHING PATTERN "*.txt" PATTERN "README.md")
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/docs)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/guide
          PATTERN "*.1" EXCLUDE)
endif()
# The manual page of the command line, compressed as Debian keeps them.
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  set(manpage ${CMAKE_BINARY_DIR}/polychoric-bayes.1.gz)
  add_custom_command(OUTPUT ${manpage}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_SOURCE_DIR}/docs/polychoric-bayes.1 > ${manpage}
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/polychoric-bayes.1 VERBATIM)
  add_custom_target(manpage ALL DEPENDS ${manpage})
  install(FILES ${manpage} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  install(FILES ${CMAKE_SOURCE_DIR}/docs/polychoric-bayes.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME polychoric-bayes)
set(CPACK_PACKAGE_VENDOR "polychoric-bayes developers")
set(CPACK_PACKAGE_CONTACT "polychoric-bayes developers <maintainers@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Bayesian polychoric correlation of two ordinal variables")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The labels need a Japanese gothic font; the Qt libraries come from shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-vlgothic")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Bayesian polychoric correlation of two ordinal variables
 Fixes each variable's thresholds from its marginal proportions, samples the
 correlation from its posterior with four Metropolis chains, writes a report
 and draws the posterior density with its MAP, mean, quartiles and interval.")
set(CPACK_STRIP_FILES ON)
include(CPack)
