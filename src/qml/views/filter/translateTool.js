// The names of the filter catalogue as the filter docks show them. The docks
// evaluate this file once and call its two functions with a filter's English
// name: transEn2Ch gives the name in Simplified Chinese, transEn2Short a short
// English name that fits the docks' narrow grid. A name the tables do not
// know comes back unchanged, so a new filter still shows its own name.
//
// The tables cover the filter documents of filters_pro and the frei0r
// plug-ins under the titles the plug-ins give themselves. Plain ES5: the
// docks' script engine knows nothing newer.

var filterNames = {
    // The filter documents.
    "Balance": ["平衡", "Balance"],
    "Compressor": ["压缩器", "Compressor"],
    "Echo": ["回声", "Echo"],
    "Equalizer": ["均衡器", "Equalizer"],
    "Gain / Volume": ["增益 / 音量", "Volume"],
    "High Pass": ["高通", "High Pass"],
    "Limiter": ["限制器", "Limiter"],
    "Normalize (loudness)": ["标准化（响度）", "Loudness"],
    "Loudness (two-pass)": ["响度（两遍）", "Loudness 2-Pass"],
    "Low Pass": ["低通", "Low Pass"],
    "Mono": ["单声道", "Mono"],
    "Mute": ["静音", "Mute"],
    "Noise Gate": ["噪声门", "Noise Gate"],
    "Swap Channels": ["交换声道", "Swap L/R"],
    "Fade In Audio": ["音频淡入", "Fade In"],
    "Fade Out Audio": ["音频淡出", "Fade Out"],
    "Blur": ["模糊", "Blur"],
    "Brightness": ["亮度", "Brightness"],
    "Chroma Key": ["色度键", "Chroma Key"],
    "Color Grading": ["调色", "Grading"],
    "Contrast": ["对比度", "Contrast"],
    "Crop": ["裁剪", "Crop"],
    "Fade In Video": ["视频淡入", "Fade In"],
    "Fade Out Video": ["视频淡出", "Fade Out"],
    "Glow": ["辉光", "Glow"],
    "Grayscale": ["灰度", "Grayscale"],
    "Invert Colors": ["反色", "Invert"],
    "Mirror": ["镜像", "Mirror"],
    "Old Film-Grain": ["老电影颗粒", "Film Grain"],
    "Opacity": ["不透明度", "Opacity"],
    "Reduce Noise": ["降噪", "Denoise"],
    "Rotate": ["旋转", "Rotate"],
    "Saturation": ["饱和度", "Saturation"],
    "Sepia Tone": ["棕褐色调", "Sepia"],
    "Sharpen": ["锐化", "Sharpen"],
    "Size and Position": ["大小和位置", "Size/Position"],
    "Stabilize": ["稳定", "Stabilize"],
    "Stabilize (two-pass)": ["稳定（两遍）", "Stabilize 2-Pass"],
    "Text": ["文字", "Text"],
    "Vignette": ["暗角", "Vignette"],
    "Wave": ["波浪", "Wave"],
    "White Balance": ["白平衡", "White Balance"],

    // The frei0r plug-ins.
    "3dflippo": ["三维翻转", "3D Flip"],
    "B": ["蓝色通道", "Blue Channel"],
    "G": ["绿色通道", "Green Channel"],
    "R": ["红色通道", "Red Channel"],
    "IIR blur": ["IIR 模糊", "IIR Blur"],
    "aech0r": ["模拟拖影", "Analog Echo"],
    "Baltan": ["残影", "Baltan"],
    "BgSubtract0r": ["背景去除", "BG Subtract"],
    "bluescreen0r": ["蓝幕抠像", "Bluescreen"],
    "bw0r": ["黑白", "Black & White"],
    "c0rners": ["四角变形", "Corners"],
    "cairogradient": ["渐变叠加", "Gradient"],
    "cairoimagegrid": ["画面网格", "Image Grid"],
    "Cartoon": ["卡通", "Cartoon"],
    "K-Means Clustering": ["K 均值聚类", "K-Means"],
    "White Balance (LMS space)": ["白平衡（LMS 空间）", "WB (LMS)"],
    "coloradj_RGB": ["RGB 色彩调整", "RGB Adjust"],
    "Color Distance": ["颜色距离", "Color Distance"],
    "colorhalftone": ["彩色网点", "Halftone"],
    "colorize": ["着色", "Colorize"],
    "colortap": ["色彩预设", "Color Tap"],
    "Contrast0r": ["对比度调整", "Contrast0r"],
    "Nikon D90 Stairstepping fix": ["尼康 D90 锯齿修复", "D90 Fix"],
    "Defish0r": ["鱼眼校正", "Defish"],
    "delay0r": ["画面延迟", "Delay"],
    "Delaygrab": ["延时抓帧", "Delay Grab"],
    "Distort0r": ["等离子扭曲", "Distort"],
    "dither": ["抖动", "Dither"],
    "Edgeglow": ["边缘发光", "Edge Glow"],
    "Elastic scale filter": ["弹性缩放", "Elastic Scale"],
    "emboss": ["浮雕", "Emboss"],
    "Equaliz0r": ["直方图均衡", "Equalize"],
    "FaceBl0r": ["人脸模糊", "Face Blur"],
    "opencvfacedetect": ["人脸检测", "Face Detect"],
    "Flippo": ["翻转", "Flip"],
    "Gamma": ["伽马", "Gamma"],
    "Glitch0r": ["故障效果", "Glitch"],
    "hqdn3d": ["高质量降噪", "HQ Denoise"],
    "Hueshift0r": ["色相偏移", "Hue Shift"],
    "Invert0r": ["反相", "Invert0r"],
    "keyspillm0pup": ["抠像溢色清除", "Key Spill"],
    "LetterB0xed": ["电影遮幅", "Letterbox"],
    "Lens Correction": ["镜头校正", "Lens Fix"],
    "Levels": ["色阶", "Levels"],
    "Light Graffiti": ["光绘", "Light Graffiti"],
    "Luminance": ["亮度图", "Luminance"],
    "Mask0Mate": ["矩形遮罩", "Mask"],
    "Medians": ["中值滤波", "Medians"],
    "NDVI filter": ["NDVI 植被指数", "NDVI"],
    "Nervous": ["神经质闪帧", "Nervous"],
    "Normaliz0r": ["自动标准化", "Normalize"],
    "nosync0r": ["信号失步", "No Sync"],
    "pixeliz0r": ["像素化", "Pixelize"],
    "posterize": ["色调分离", "Posterize"],
    "pr0be": ["视频探针", "Probe"],
    "pr0file": ["视频示波器", "Profile"],
    "Premultiply or Unpremultiply": ["预乘透明度", "Premultiply"],
    "primaries": ["三原色", "Primaries"],
    "rgbnoise": ["RGB 噪点", "RGB Noise"],
    "RGB-Parade": ["RGB 分量图", "RGB Parade"],
    "rgbsplit0r": ["RGB 分离", "RGB Split"],
    "Saturat0r": ["饱和度调整", "Saturat0r"],
    "Scale0Tilt": ["缩放倾斜", "Scale Tilt"],
    "scanline0r": ["扫描线", "Scanlines"],
    "select0r": ["按颜色选取", "Select Color"],
    "Sharpness": ["清晰度", "Sharpness"],
    "sigmoidaltransfer": ["S 曲线转换", "Sigmoidal"],
    "Sobel": ["索贝尔边缘", "Sobel"],
    "softglow": ["柔光", "Soft Glow"],
    "SOP/Sat": ["SOP/饱和度", "SOP/Sat"],
    "spillsupress": ["溢色抑制", "Spill Suppress"],
    "Squareblur": ["方块模糊", "Square Blur"],
    "TehRoxx0r": ["视频墙", "Video Wall"],
    "3 point color balance": ["三点色彩平衡", "3-Point Balance"],
    "threelay0r": ["三色阶阈值", "Three Levels"],
    "Threshold0r": ["阈值", "Threshold"],
    "Timeout indicator": ["倒计时指示", "Timeout"],
    "Tint0r": ["色调", "Tint"],
    "Transparency": ["透明度", "Transparency"],
    "Twolay0r": ["二值化", "Two Levels"],
    "Vectorscope": ["矢量示波器", "Vectorscope"],
    "Vertigo": ["眩晕", "Vertigo"]
};

function filterNameEntry(name) {
    var key = String(name);
    return Object.prototype.hasOwnProperty.call(filterNames, key) ? filterNames[key] : null;
}

function transEn2Ch(name) {
    var entry = filterNameEntry(name);
    return entry ? entry[0] : name;
}

function transEn2Short(name) {
    var entry = filterNameEntry(name);
    return entry ? entry[1] : name;
}
