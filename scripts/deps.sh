# Installs the Debian packages the program needs and those of the sets named (test: its tests
# and package; package: its package; sanitize: the sanitize build's clang-tidy), skipping the
# step when all of them are present (LANXI_NO_INSTALL=1 skips it). Sourced by run.sh, test.sh
# and package.sh.
lanxi_packages_run=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  libqt6sql6-psql qt6-translations-l10n libsodium-dev libsqlite3-dev libpq-dev postgresql-client
  libgl-dev fonts-noto-cjk libxlsxwriter-dev libminizip-dev libcsv-dev)
lanxi_packages_test=(libgtest-dev libgmock-dev libbenchmark-dev postgresql poppler-utils unzip
  libx11-dev xvfb xdotool x11-utils python3 lintian file binutils dpkg-dev chromium chromium-driver
  openssl clang-format)
lanxi_packages_package=(lintian file binutils dpkg-dev)
lanxi_packages_sanitize=(clang-tidy)

lanxi_ensure_packages() {
  local wanted=("${lanxi_packages_run[@]}") set
  for set in "$@"; do
    case $set in
      test) wanted+=("${lanxi_packages_test[@]}") ;;
      package) wanted+=("${lanxi_packages_package[@]}") ;;
      sanitize) wanted+=("${lanxi_packages_sanitize[@]}") ;;
    esac
  done
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ -n "${LANXI_NO_INSTALL:-}" ]; then
    echo "Not installing (LANXI_NO_INSTALL is set); missing: ${missing[*]}" >&2
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These packages are missing and this user cannot install them (not root, no sudo):" >&2
      echo "  apt-get install ${missing[*]}" >&2
      echo "Install them as root, or set LANXI_NO_INSTALL=1 to go on without them." >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

lanxi_build() {
  local dir=$1; shift
  local werror=OFF
  [ "${CI:-}" = true ] && werror=ON
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANXI_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
