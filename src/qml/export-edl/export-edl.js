// Turns the MLT XML of a timeline, a playlist or a single clip into an edit
// decision list in the CMX 3600 format.
//
// The program evaluates this file in a script engine of its own; the value
// of its last expression is the function it calls, with the XML text and
// an options object:
//   useBaseNameForReelName    true: the reel of an event is the base name
//                             of its file (folders and last extension taken
//                             off), in capitals, every character other than
//                             A-Z, 0-9 and "_" made "_", cut to the eight
//                             characters reels have in CMX lists; false (or
//                             no file name): "AX". Colour clips are "BL".
//   useBaseNameForClipComment true: the "* FROM CLIP NAME:" comments give
//                             the file's name without its folders; false:
//                             the resource as the clip has it.
//   channelsAV                the channels of an event with picture and
//                             sound, such as "AA/V"; an event with picture
//                             only is "V", one with sound only takes the
//                             part before "/V" ("AA"), else "A".
// It returns the whole text of the list and throws on failure.
//
// Every track of the timeline gives its events in turn, numbered in one
// sequence: video tracks as they come, audio tracks too; the background,
// filter and text tracks and hidden tracks give none. Blanks only move the
// record time on. A transition between two clips is a dissolve: an event of
// two lines, the outgoing clip at the transition's first frame and the
// incoming clip with "D" and the transition's frames, from the frames the
// transition takes of it to its out point. Times are non-drop time code at
// the whole frame rate nearest the video mode's; out points are exclusive
// as in every CMX list; the record time starts at 00:00:00:00.
//
// The script engine has no XML reader, so the file brings a small tolerant
// one: elements, attributes, text, character references; comments,
// processing instructions, declarations and CDATA sections are read past
// (CDATA is kept as text).
(function () {
    "use strict";

    // Reading XML

    var ENTITIES = { amp: "&", lt: "<", gt: ">", quot: "\"", apos: "'" };

    function decode(text) {
        return text.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[A-Za-z]+);/g, function (whole, name) {
            var code;
            if (name.charAt(0) === "#") {
                code = name.charAt(1) === "x" || name.charAt(1) === "X"
                    ? parseInt(name.substring(2), 16) : parseInt(name.substring(1), 10);
                if (isNaN(code) || code < 0 || code > 0x10ffff)
                    return whole;
                if (code > 0xffff) {
                    code -= 0x10000;
                    return String.fromCharCode(0xd800 + (code >> 10), 0xdc00 + (code & 0x3ff));
                }
                return String.fromCharCode(code);
            }
            return ENTITIES.hasOwnProperty(name) ? ENTITIES[name] : whole;
        });
    }

    function parseAttributes(text) {
        var attributes = {};
        var pattern = /([^\s=\/]+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+))/g;
        var match;
        while ((match = pattern.exec(text)) !== null) {
            var value = match[2] !== undefined ? match[2]
                : match[3] !== undefined ? match[3] : match[4];
            attributes[match[1]] = decode(value);
        }
        return attributes;
    }

    // The end of the markup starting at from (the index of its ">"),
    // skipping quoted values; -1 when it has none.
    function markupEnd(text, from) {
        var quote = "";
        for (var i = from; i < text.length; ++i) {
            var c = text.charAt(i);
            if (quote) {
                if (c === quote)
                    quote = "";
            } else if (c === "\"" || c === "'") {
                quote = c;
            } else if (c === ">") {
                return i;
            }
        }
        return -1;
    }

    function newElement(name, attributes, parent) {
        return { name: name, attributes: attributes, children: [], text: "", parent: parent };
    }

    // The document as a tree of {name, attributes, children, text,
    // parent}; the root is "#document". An end tag closes the nearest open
    // element of its name (and those inside it); one without an open
    // element is ignored, and elements left open are closed at the end.
    function parseXml(text) {
        var root = newElement("#document", {}, null);
        var current = root;
        var i = 0;
        var end;
        while (i < text.length) {
            var open = text.indexOf("<", i);
            if (open < 0) {
                current.text += decode(text.substring(i));
                break;
            }
            if (open > i)
                current.text += decode(text.substring(i, open));
            if (text.substr(open, 4) === "<!--") {
                end = text.indexOf("-->", open + 4);
                i = end < 0 ? text.length : end + 3;
                continue;
            }
            if (text.substr(open, 9) === "<![CDATA[") {
                end = text.indexOf("]]>", open + 9);
                current.text += text.substring(open + 9, end < 0 ? text.length : end);
                i = end < 0 ? text.length : end + 3;
                continue;
            }
            if (text.substr(open, 2) === "<?") {
                end = text.indexOf("?>", open + 2);
                i = end < 0 ? text.length : end + 2;
                continue;
            }
            if (text.substr(open, 2) === "<!") {
                // A declaration, perhaps with an internal subset in brackets.
                var depth = 0;
                for (end = open + 2; end < text.length; ++end) {
                    var c = text.charAt(end);
                    if (c === "[")
                        ++depth;
                    else if (c === "]")
                        --depth;
                    else if (c === ">" && depth <= 0)
                        break;
                }
                i = end + 1;
                continue;
            }
            end = markupEnd(text, open + 1);
            if (end < 0)
                break;
            var body = text.substring(open + 1, end);
            i = end + 1;
            if (body.charAt(0) === "/") {
                var closing = body.substring(1).trim();
                for (var e = current; e && e !== root; e = e.parent) {
                    if (e.name === closing) {
                        current = e.parent;
                        break;
                    }
                }
                continue;
            }
            var selfClosing = /\/\s*$/.test(body);
            if (selfClosing)
                body = body.replace(/\/\s*$/, "");
            var nameMatch = /^\s*([^\s\/>]+)/.exec(body);
            if (!nameMatch)
                continue;
            var element = newElement(nameMatch[1],
                                     parseAttributes(body.substring(nameMatch[0].length)), current);
            current.children.push(element);
            if (!selfClosing)
                current = element;
        }
        return root;
    }

    function childrenNamed(element, name) {
        return element.children.filter(function (child) { return child.name === name; });
    }

    function firstDescendant(element, name) {
        for (var i = 0; i < element.children.length; ++i) {
            var child = element.children[i];
            if (child.name === name)
                return child;
            var found = firstDescendant(child, name);
            if (found)
                return found;
        }
        return null;
    }

    // The <property name="...">text</property> children as an object.
    function propertiesOf(element) {
        var properties = {};
        childrenNamed(element, "property").forEach(function (property) {
            if (property.attributes.name !== undefined)
                properties[property.attributes.name] = property.text;
        });
        return properties;
    }

    var SERVICES = ["producer", "chain", "playlist", "tractor", "multitrack", "link"];

    function isService(element) {
        return SERVICES.indexOf(element.name) >= 0;
    }

    // Every element with an id, wherever it is.
    function indexIds(element, ids) {
        element.children.forEach(function (child) {
            if (child.attributes.id !== undefined && !ids.hasOwnProperty(child.attributes.id))
                ids[child.attributes.id] = child;
            indexIds(child, ids);
        });
        return ids;
    }

    // Time

    function isWhole(value) {
        return /^\s*-?\d+\s*$/.test(value);
    }

    // Frames from MLT's forms of a time: frames, clock ("00:00:01.480") and
    // SMPTE ("00:00:01:12", ";" for drop frame).
    function toFrames(value, fps) {
        if (value === undefined || value === null)
            return NaN;
        value = String(value).trim();
        if (value === "")
            return NaN;
        if (isWhole(value))
            return parseInt(value, 10);
        var parts = value.split(/[:;]/);
        if (parts.length === 4 || (parts.length === 3 && value.indexOf(";") >= 0)) {
            // SMPTE: hours are optional in MLT's reader.
            var numbers = parts.map(function (part) { return parseInt(part, 10); });
            while (numbers.length < 4)
                numbers.unshift(0);
            var base = Math.round(fps);
            var frames = ((numbers[0] * 60 + numbers[1]) * 60 + numbers[2]) * base + numbers[3];
            if (value.indexOf(";") >= 0 && Math.abs(fps * 1001 / 1000 - base) < 0.01) {
                var dropped = Math.round(base / 15);
                var minutes = numbers[0] * 60 + numbers[1];
                frames -= dropped * (minutes - Math.floor(minutes / 10));
            }
            return frames;
        }
        var seconds = 0;
        value.replace(",", ".").split(":").forEach(function (part) {
            seconds = seconds * 60 + parseFloat(part);
        });
        return isNaN(seconds) ? NaN : Math.round(seconds * fps);
    }

    function pad(number, digits) {
        var text = String(number);
        while (text.length < digits)
            text = "0" + text;
        return text;
    }

    function timecode(frames, fps) {
        var base = Math.max(1, Math.round(fps));
        var negative = frames < 0;
        frames = Math.abs(frames);
        var text = pad(Math.floor(frames / (base * 3600)), 2) + ":"
            + pad(Math.floor(frames / (base * 60)) % 60, 2) + ":"
            + pad(Math.floor(frames / base) % 60, 2) + ":"
            + pad(frames % base, 2);
        return negative ? "-" + text : text;
    }

    // Names

    function fileName(path) {
        var parts = String(path).split(/[\/\\]/);
        return parts[parts.length - 1];
    }

    function baseName(path) {
        var name = fileName(path);
        var dot = name.lastIndexOf(".");
        return dot > 0 ? name.substring(0, dot) : name;
    }

    function reelName(path) {
        var reel = baseName(path).toUpperCase().replace(/[^A-Z0-9_]/g, "_").substring(0, 8);
        return reel || "AX";
    }

    function padRight(text, width) {
        while (text.length < width)
            text += " ";
        return text;
    }

    // The export

    function Exporter(xmlText, options) {
        this.options = options || {};
        this.document = parseXml(String(xmlText === undefined || xmlText === null ? "" : xmlText));
        this.ids = indexIds(this.document, {});
        var profile = firstDescendant(this.document, "profile");
        var num = profile ? parseFloat(profile.attributes.frame_rate_num) : NaN;
        var den = profile ? parseFloat(profile.attributes.frame_rate_den) : NaN;
        this.fps = num > 0 && den > 0 ? num / den : 25;
        this.events = [];
        var channels = this.options.channelsAV === undefined || this.options.channelsAV === null
            ? "AA/V" : String(this.options.channelsAV);
        this.channelsAV = channels || "AA/V";
        this.channelsA = /\/V$/.test(this.channelsAV)
            ? this.channelsAV.substring(0, this.channelsAV.length - 2) : "A";
        if (!this.channelsA)
            this.channelsA = "A";
    }

    Exporter.prototype.frames = function (value) {
        return toFrames(value, this.fps);
    };

    // The service an element names: itself, or the one its "producer"
    // attribute refers to.
    Exporter.prototype.resolve = function (element) {
        if (!element)
            return null;
        if (element.attributes.producer !== undefined && !isService(element))
            return this.ids[element.attributes.producer] || null;
        return element;
    };

    // The service the document plays: the one the root names, else the
    // last service at the top level (MLT writes what a service uses before
    // it).
    Exporter.prototype.rootService = function () {
        var mlt = childrenNamed(this.document, "mlt")[0] || this.document;
        if (mlt.attributes.producer !== undefined && this.ids[mlt.attributes.producer])
            return this.ids[mlt.attributes.producer];
        var services = mlt.children.filter(isService);
        return services.length ? services[services.length - 1] : null;
    };

    Exporter.prototype.title = function (root) {
        var title = root ? (root.attributes.title || propertiesOf(root).title) : "";
        if (!title) {
            var mlt = childrenNamed(this.document, "mlt")[0];
            title = mlt ? mlt.attributes.title : "";
        }
        if (!title || title === "Anonymous Submission")
            title = "Timeline";
        return title.replace(/[\r\n]+/g, " ");
    };

    // What the clip of a producer element shows: its file, its colour.
    Exporter.prototype.clipOf = function (service) {
        var properties = propertiesOf(service);
        var kind = properties.mlt_service || "";
        var resource = properties.warp_resource || properties.resource || "";
        if (kind === "timewarp" && !properties.warp_resource)
            resource = resource.replace(/^[^:]*:/, "");
        var colour = kind === "color" || kind === "colour";
        var stillServices = ["color", "colour", "qimage", "pixbuf", "gifdec", "qtext",
                             "kdenlivetitle", "webvfx", "count", "noise", "frei0r.test_pat_B"];
        var hasAudio = stillServices.indexOf(kind) < 0 && properties.audio_index !== "-1";
        var hasVideo = properties.video_index !== "-1";
        var reel = colour ? "BL"
            : this.options.useBaseNameForReelName && resource ? reelName(resource) : "AX";
        var name = this.options.useBaseNameForClipComment && !colour ? fileName(resource) : resource;
        return {
            reel: reel,
            name: name,
            hasAudio: hasAudio,
            hasVideo: hasVideo,
            length: this.frames(properties.length),
            inPoint: this.frames(service.attributes["in"]),
            outPoint: this.frames(service.attributes.out)
        };
    };

    Exporter.prototype.channelOf = function (clip, track) {
        var video = track.video && clip.hasVideo;
        var audio = track.audio && clip.hasAudio;
        if (video && audio)
            return this.channelsAV;
        if (video)
            return "V";
        if (audio)
            return this.channelsA;
        return "";
    };

    Exporter.prototype.line = function (number, reel, channel, transition, frames,
                                        sourceIn, sourceOut, recordIn, recordOut) {
        return pad(number, 3) + "  " + padRight(reel, 8) + " " + padRight(channel, 5) + " "
            + padRight(transition, 4) + " " + (frames === undefined ? "   " : pad(frames, 3)) + " "
            + timecode(sourceIn, this.fps) + " " + timecode(sourceOut, this.fps) + " "
            + timecode(recordIn, this.fps) + " " + timecode(recordOut, this.fps);
    };

    Exporter.prototype.addCut = function (clip, channel, sourceIn, frames, recordIn) {
        var number = this.events.length + 1;
        this.events.push([
            this.line(number, clip.reel, channel, "C", undefined, sourceIn, sourceIn + frames,
                      recordIn, recordIn + frames),
            "* FROM CLIP NAME: " + clip.name
        ]);
    };

    Exporter.prototype.addDissolve = function (from, fromChannel, fromSource, to, toChannel,
                                               toSourceIn, frames, length, recordIn) {
        var number = this.events.length + 1;
        this.events.push([
            this.line(number, from.reel, fromChannel, "C", undefined, fromSource, fromSource,
                      recordIn, recordIn),
            this.line(number, to.reel, toChannel, "D", frames, toSourceIn, toSourceIn + length,
                      recordIn, recordIn + length),
            "* FROM CLIP NAME: " + from.name,
            "* TO CLIP NAME: " + to.name
        ]);
    };

    // The entries of a track: {blank: frames} or {service, inPoint,
    // outPoint}.
    Exporter.prototype.entriesOf = function (service) {
        var self = this;
        if (service.name !== "playlist") {
            var clip = this.clipOf(service);
            return [{ service: service, inPoint: clip.inPoint, outPoint: clip.outPoint }];
        }
        var entries = [];
        service.children.forEach(function (child) {
            if (child.name === "blank") {
                var frames = self.frames(child.attributes.length);
                if (frames > 0)
                    entries.push({ blank: frames });
            } else if (child.name === "entry" || isService(child)) {
                var target = self.resolve(child);
                if (!target)
                    return;
                var repeat = parseInt(child.attributes.repeat, 10);
                for (var r = 0; r < (repeat > 1 ? repeat : 1); ++r) {
                    entries.push({
                        service: target,
                        inPoint: self.frames(child.attributes["in"]),
                        outPoint: self.frames(child.attributes.out)
                    });
                }
            }
        });
        return entries;
    };

    // The in and out points of an entry, with the producer's own where the
    // entry gives none.
    Exporter.prototype.pointsOf = function (entry, clip) {
        var inPoint = !isNaN(entry.inPoint) ? entry.inPoint
            : !isNaN(clip.inPoint) ? clip.inPoint : 0;
        var outPoint = !isNaN(entry.outPoint) ? entry.outPoint
            : !isNaN(clip.outPoint) ? clip.outPoint
            : !isNaN(clip.length) ? clip.length - 1 : inPoint;
        return { inPoint: inPoint, frames: Math.max(0, outPoint - inPoint + 1) };
    };

    Exporter.prototype.exportTrack = function (service, track) {
        var entries = this.entriesOf(service);
        var record = 0;
        var previous = null;
        for (var i = 0; i < entries.length; ++i) {
            var entry = entries[i];
            if (entry.blank !== undefined) {
                record += entry.blank;
                previous = null;
                continue;
            }
            if (entry.service.name === "tractor" || entry.service.name === "multitrack") {
                // A transition: frames of the clips on both sides, mixed.
                var frames = this.pointsOf(entry, { inPoint: NaN, outPoint: NaN, length: NaN }).frames;
                var next = entries[i + 1];
                if (previous && next && next.blank === undefined && next.service.name !== "tractor"
                    && next.service.name !== "multitrack") {
                    var to = this.clipOf(next.service);
                    var toPoints = this.pointsOf(next, to);
                    var fromChannel = this.channelOf(previous.clip, track);
                    var toChannel = this.channelOf(to, track);
                    if (fromChannel && toChannel) {
                        this.addDissolve(previous.clip, fromChannel, previous.sourceOut, to, toChannel,
                                         toPoints.inPoint - frames, frames,
                                         frames + toPoints.frames, record);
                    }
                    record += frames + toPoints.frames;
                    previous = { clip: to, sourceOut: toPoints.inPoint + toPoints.frames };
                    ++i;
                } else {
                    record += frames;
                    previous = null;
                }
                continue;
            }
            var clip = this.clipOf(entry.service);
            var points = this.pointsOf(entry, clip);
            var channel = this.channelOf(clip, track);
            if (channel && points.frames > 0)
                this.addCut(clip, channel, points.inPoint, points.frames, record);
            record += points.frames;
            previous = { clip: clip, sourceOut: points.inPoint + points.frames };
        }
    };

    // The tracks of a tractor: its <track> children (or those of its
    // multitrack), with what each hides.
    Exporter.prototype.tracksOf = function (tractor) {
        var self = this;
        var tracks = [];
        var collect = function (element) {
            element.children.forEach(function (child) {
                if (child.name === "multitrack") {
                    collect(child);
                } else if (child.name === "track") {
                    var service = self.resolve(child);
                    if (service)
                        tracks.push({ service: service, hide: child.attributes.hide || "" });
                } else if (child.name === "playlist" || child.name === "producer"
                           || child.name === "chain") {
                    tracks.push({ service: child, hide: "" });
                }
            });
        };
        collect(tractor);
        return tracks;
    };

    Exporter.prototype.run = function () {
        var root = this.rootService();
        if (root && (root.name === "tractor" || root.name === "multitrack")) {
            var self = this;
            this.tracksOf(root).forEach(function (track, index) {
                var service = track.service;
                var properties = propertiesOf(service);
                var id = service.attributes.id || "";
                if (id === "background" || id === "black_track"
                    || properties["orvanta:filterTrack"] || properties["orvanta:textTrack"])
                    return;
                var audioTrack = !!properties["orvanta:audio"] && properties["orvanta:audio"] !== "0";
                var hide = track.hide;
                self.exportTrack(service, {
                    video: !audioTrack && hide !== "video" && hide !== "both",
                    audio: hide !== "audio" && hide !== "both"
                });
            });
        } else if (root) {
            this.exportTrack(root, { video: true, audio: true });
        }
        var lines = ["TITLE: " + this.title(root), "FCM: NON-DROP FRAME", ""];
        this.events.forEach(function (event) {
            Array.prototype.push.apply(lines, event);
            lines.push("");
        });
        return lines.join("\n");
    };

    return function exportEdl(xmlText, options) {
        return new Exporter(xmlText, options).run();
    };
})();
