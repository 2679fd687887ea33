# Read by CPack for each package: the .deb installs under /usr, the .tar.gz unpacks into a folder
# that runs wherever it is put.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
else()
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
endif()
