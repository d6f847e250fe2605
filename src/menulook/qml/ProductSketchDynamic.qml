import QtQuick
import Vurn.Menulook

// The miniature of the mixed product layout: seven rows of differently sized cards.
ProductSketch {
    dynamicLayout: true
}
