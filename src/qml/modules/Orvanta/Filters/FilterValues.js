.pragma library

// Reading and writing filter values the way every panel control does it.
// A parameter with keyframes is read and written at the playhead (a clip
// position); one without is read and written as a plain value, so that a
// panel never turns a plain value into an animation by merely showing it.

function hasKeyframes(filter, property) {
    return !!filter && property !== "" && filter.cache_getKeyFrameNumber(property) > 0
}

// The kind of control a parameter gets: "double", "int", "bool", "color",
// "rect", "position", "choice", "text" (several lines) or "string".
function kindOf(parameter) {
    var control = parameter.controlType
    var type = parameter.paraType
    if (control === "ComboBox")
        return "choice"
    if (control === "CheckBox" || type === "bool")
        return "bool"
    if (control === "ColorPicker" || type === "color")
        return "color"
    if (control === "RectEdit" || type === "rect")
        return "rect"
    if (control === "TextEdit")
        return "text"
    if (type === "position")
        return "position"
    if (type === "int")
        return "int"
    if (type === "double")
        return "double"
    return "string"
}

// Whether a kind of value can be animated with keyframes in a panel: texts
// and switches jump, they do not move.
function kindAnimates(kind) {
    return kind === "double" || kind === "int" || kind === "rect" || kind === "color"
}

function readDouble(filter, property, position) {
    if (!filter)
        return 0
    if (hasKeyframes(filter, property))
        return filter.getAnimDoubleValue(Math.max(0, position), property)
    return filter.getDouble(property)
}

function readInt(filter, property, position) {
    if (!filter)
        return 0
    if (hasKeyframes(filter, property))
        return filter.getAnimIntValue(Math.max(0, position), property)
    return filter.getInt(property)
}

function readText(filter, property, position) {
    if (!filter)
        return ""
    var text = hasKeyframes(filter, property)
            ? filter.getAnimStringValue(Math.max(0, position), property)
            : filter.get(property)
    return text === undefined || text === null ? "" : String(text)
}

function textIsTrue(text) {
    var t = String(text).trim().toLowerCase()
    if (t === "" || t === "false" || t === "no" || t === "off")
        return false
    if (t === "true" || t === "yes" || t === "on")
        return true
    var n = Number(t)
    return !isNaN(n) && n !== 0
}

function readBool(filter, property) {
    return !!filter && textIsTrue(filter.get(property))
}

// The rectangle in pixels (a value given in percent of the frame comes back
// in pixels too).
function readRect(filter, property, position) {
    if (!filter)
        return Qt.rect(0, 0, 0, 0)
    if (hasKeyframes(filter, property))
        return filter.getRect(property, Math.max(0, position))
    return filter.getRect(property)
}

// A number as the text MLT stores: at most six decimals, no float noise.
function numberText(value) {
    return String(Number(Number(value).toFixed(6)))
}

function writeNumber(filter, property, position, value, isInt) {
    if (!filter)
        return
    var v = isInt ? Math.round(value) : Number(Number(value).toFixed(6))
    if (hasKeyframes(filter, property))
        filter.cache_setKeyFrameParaValue(Math.max(0, position), property, String(v))
    else
        filter.set(property, v)
}

function writeText(filter, property, position, text) {
    if (!filter)
        return
    if (hasKeyframes(filter, property))
        filter.cache_setKeyFrameParaValue(Math.max(0, position), property, String(text))
    else
        filter.set(property, String(text))
}

function writeRect(filter, property, position, rect) {
    if (!filter)
        return
    if (hasKeyframes(filter, property))
        filter.cache_setKeyFrameParaRectValue(Math.max(0, position), property,
                                              Qt.rect(rect.x, rect.y, rect.width, rect.height), 1.0)
    else
        filter.set(property, rect.x, rect.y, rect.width, rect.height)
}

// Text of the value at the playhead, as a new keyframe stores it.
function valueTextOf(kind, value) {
    if (kind === "rect")
        return [value.x, value.y, value.width, value.height, 1].map(numberText).join(" ")
    if (kind === "color")
        return colorText(value)
    if (kind === "double" || kind === "int")
        return numberText(value)
    return String(value)
}

function hex2(v) {
    var s = Math.round(Math.max(0, Math.min(1, v)) * 255).toString(16)
    return s.length < 2 ? "0" + s : s
}

// MLT reads "#aarrggbb" as Qt writes it; a colour is always stored with
// its alpha so that transparency survives.
function colorText(c) {
    return "#" + hex2(c.a) + hex2(c.r) + hex2(c.g) + hex2(c.b)
}

// MLT also accepts "0xrrggbbaa"; anything Qt cannot read is the fallback.
function colorFromText(text, fallback) {
    var t = String(text).trim()
    if (/^0x[0-9a-fA-F]{8}$/.test(t))
        t = "#" + t.substr(8, 2) + t.substr(2, 6)
    if (/^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$/.test(t) || /^[a-zA-Z]+$/.test(t))
        return Qt.tint(t, "transparent")
    return fallback !== undefined ? fallback : Qt.rgba(0, 0, 0, 1)
}

// A number shown to a person: rounded to the decimals, without trailing
// zeros.
function formatNumber(value, decimals) {
    var v = Number(value)
    if (!isFinite(v))
        return ""
    var text = v.toFixed(Math.max(0, decimals))
    if (text.indexOf(".") >= 0)
        text = text.replace(/0+$/, "").replace(/\.$/, "")
    if (text === "-0")
        text = "0"
    return text
}

// Decimals that suit a range shown in its own units.
function decimalsFor(minimum, maximum, isInt) {
    if (isInt)
        return 0
    var span = Math.abs(maximum - minimum)
    if (span >= 1000)
        return 0
    if (span >= 100)
        return 1
    if (span >= 10)
        return 2
    return 3
}

// A level given as a factor from 0 to 1 or 2 reads best in percent.
function looksLikePercent(parameter) {
    return parameter.paraType === "double" && parameter.minimum === 0
            && (parameter.maximum === 1 || parameter.maximum === 2)
}
