# Sourced by the demo and the soak: the private key that a build's own bundle trusts. A build
# without ORVO_SIGNING_PUBLIC_KEY makes a development key pair in BUILD/signing and its bundle
# carries the public half; a release build carries the maker's key, whose private half is nowhere
# in the tree, so these scripts need a development build.
#
#   key=$(orvo_dev_signing_key BUILD) || exit 1

orvo_dev_signing_key() {
    local key="$1/signing/dev-key.pem"
    local trusted="$1/Orvo Hub.app/Contents/Resources/signing-key.pem"
    if [ -f "$key" ] && [ -f "$trusted" ] && openssl pkey -in "$key" -pubout 2>/dev/null | cmp -s - "$trusted"; then
        echo "$key"
        return 0
    fi
    echo "$1 trusts another key than its development key ($trusted): sign with the matching private key," \
        "or use a build configured without ORVO_SIGNING_PUBLIC_KEY" >&2
    return 1
}
