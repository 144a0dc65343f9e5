import QtQuick 2.0

// The video display's overlay when no filter draws on the picture.
DropArea {
}
