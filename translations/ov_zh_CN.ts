<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AbstractJob</name>
    <message>
        <source>The program could not be started: %1</source>
        <translation>无法启动程序：%1</translation>
    </message>
    <message>
        <source>The program %1 crashed.</source>
        <translation>程序 %1 崩溃了。</translation>
    </message>
    <message>
        <source>The program %1 ended with the error code %2.</source>
        <translation>程序 %1 以错误代码 %2 结束。</translation>
    </message>
</context>
<context>
    <name>AddEncodePresetDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Enter a name for custom preset.</source>
        <translation>请输入自定义预设的名称。</translation>
    </message>
</context>
<context>
    <name>AdvancedDock</name>
    <message>
        <source>Export Settings</source>
        <translation>导出设置</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Scan mode</source>
        <translation>扫描模式</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>隔行</translation>
    </message>
    <message>
        <source>Progressive</source>
        <translation>逐行</translation>
    </message>
    <message>
        <source>Deinterlacer</source>
        <translation>去隔行</translation>
    </message>
    <message>
        <source>One Field (fast)</source>
        <translation>单场（快）</translation>
    </message>
    <message>
        <source>Linear Blend (fast)</source>
        <translation>线性混合（快）</translation>
    </message>
    <message>
        <source>YADIF - temporal only (good)</source>
        <translation>YADIF - 仅时间（好）</translation>
    </message>
    <message>
        <source>YADIF - temporal + spatial (best)</source>
        <translation>YADIF - 时间 + 空间（最佳）</translation>
    </message>
    <message>
        <source>Interpolation</source>
        <translation>插值</translation>
    </message>
    <message>
        <source>Nearest Neighbor (fast)</source>
        <translation>最近邻（快）</translation>
    </message>
    <message>
        <source>Bilinear (good)</source>
        <translation>双线性（好）</translation>
    </message>
    <message>
        <source>Bicubic (better)</source>
        <translation>双三次（较好）</translation>
    </message>
    <message>
        <source>Hyper/Lanczos (best)</source>
        <translation>Hyper/Lanczos（最佳）</translation>
    </message>
    <message>
        <source>Frames/sec</source>
        <translation>帧/秒</translation>
    </message>
    <message>
        <source>Codec</source>
        <translation>编码器</translation>
    </message>
    <message>
        <source>Default for format</source>
        <translation>格式默认</translation>
    </message>
    <message>
        <source>Rate control</source>
        <translation>码率控制</translation>
    </message>
    <message>
        <source>Average Bitrate</source>
        <translation>平均码率</translation>
    </message>
    <message>
        <source>Constant Bitrate</source>
        <translation>恒定码率</translation>
    </message>
    <message>
        <source>Quality-based VBR</source>
        <translation>基于质量的可变码率</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>码率</translation>
    </message>
    <message>
        <source>The average bit rate</source>
        <translation>平均码率</translation>
    </message>
    <message>
        <source>b/s</source>
        <translation>b/s</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>质量</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Buffer size</source>
        <translation>缓冲区大小</translation>
    </message>
    <message>
        <source>KiB</source>
        <translation>KiB</translation>
    </message>
    <message>
        <source>GOP</source>
        <translation>GOP</translation>
    </message>
    <message>
        <source>GOP = group of pictures, which is the maximum key frame interval</source>
        <translation>GOP = 图像组，即最大关键帧间隔</translation>
    </message>
    <message>
        <source>frames</source>
        <translation>帧</translation>
    </message>
    <message>
        <source>B frames</source>
        <translation>B 帧</translation>
    </message>
    <message>
        <source>B frames are the bidirectional &quot;delta&quot; pictures
in temporal compression</source>
        <translation>B 帧是时间压缩中的
双向“差异”图像</translation>
    </message>
    <message>
        <source>Codec threads</source>
        <translation>编码线程</translation>
    </message>
    <message>
        <source>(0 = auto)</source>
        <translation>（0 = 自动）</translation>
    </message>
    <message>
        <source>Disable video</source>
        <translation>禁用视频</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>采样率</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Disable audio</source>
        <translation>禁用音频</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>保存预设</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Add Export Preset</source>
        <translation>添加导出预设</translation>
    </message>
    <message>
        <source>The preset %1 could not be saved.</source>
        <translation>无法保存预设 %1。</translation>
    </message>
</context>
<context>
    <name>AlsaWidget</name>
    <message>
        <source>ALSA Audio</source>
        <translation>ALSA 音频</translation>
    </message>
    <message>
        <source>PCM Device</source>
        <translation>PCM 设备</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>声道数</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>AnalysisRow</name>
    <message>
        <source>Analyzed: the filter uses what was measured.</source>
        <translation>已分析：滤镜使用测得的结果。</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>分析</translation>
    </message>
    <message>
        <source>Analyzing...</source>
        <translation>正在分析...</translation>
    </message>
    <message>
        <source>Analyze</source>
        <translation>分析</translation>
    </message>
    <message>
        <source>Measure the whole clip; the progress shows in the tasks window</source>
        <translation>测量整个片段；进度显示在任务窗口中</translation>
    </message>
    <message>
        <source>Analyzing the clip; see the tasks window.</source>
        <translation>正在分析片段；请查看任务窗口。</translation>
    </message>
    <message>
        <source>The last analysis failed or was stopped; the results from before are used.</source>
        <translation>上次分析失败或已停止；仍使用之前的结果。</translation>
    </message>
    <message>
        <source>The analysis failed or was stopped. Analyze again.</source>
        <translation>分析失败或已停止。请重新分析。</translation>
    </message>
    <message>
        <source>Not analyzed: the filter changes nothing until the clip is analyzed.</source>
        <translation>未分析：片段分析之前，滤镜不做任何改变。</translation>
    </message>
</context>
<context>
    <name>AspectRatioSettingsDialog</name>
    <message>
        <source>Set the project aspect ratio</source>
        <translation>设置项目宽高比</translation>
    </message>
    <message>
        <source>16:9(Landscape)</source>
        <translation>16:9（横屏）</translation>
    </message>
    <message>
        <source>9:16(Portrait)</source>
        <translation>9:16（竖屏）</translation>
    </message>
    <message>
        <source>4:3(Classic)</source>
        <translation>4:3（经典）</translation>
    </message>
    <message>
        <source>3:4(E-store)</source>
        <translation>3:4（电商）</translation>
    </message>
    <message>
        <source>1:1(Square)</source>
        <translation>1:1（方形）</translation>
    </message>
</context>
<context>
    <name>AttachedFiltersModel</name>
    <message>
        <source>Transition</source>
        <translation>转场</translation>
    </message>
    <message>
        <source>for Track: %1</source>
        <translation>用于轨道：%1</translation>
    </message>
    <message>
        <source>for Timeline</source>
        <translation>用于时间线</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>GPU</source>
        <translation>GPU</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>To apply the filter, please first select the clip by clicking on it on the timeline.</source>
        <translation>要应用滤镜，请先在时间线上单击选择片段。</translation>
    </message>
</context>
<context>
    <name>AudioLoudnessScopeWidget</name>
    <message>
        <source>Momentary Loudness</source>
        <translation>瞬时响度</translation>
    </message>
    <message>
        <source>Short Term Loudness</source>
        <translation>短期响度</translation>
    </message>
    <message>
        <source>Integrated Loudness</source>
        <translation>综合响度</translation>
    </message>
    <message>
        <source>Loudness Range</source>
        <translation>响度范围</translation>
    </message>
    <message>
        <source>Peak</source>
        <translation>峰值</translation>
    </message>
    <message>
        <source>True Peak</source>
        <translation>真峰值</translation>
    </message>
    <message>
        <source>Configure Graphs</source>
        <translation>配置图表</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Reset the measurement.</source>
        <translation>重置测量。</translation>
    </message>
    <message>
        <source>Time Since Reset</source>
        <translation>自重置以来的时间</translation>
    </message>
    <message>
        <source>Audio Loudness</source>
        <translation>音频响度</translation>
    </message>
</context>
<context>
    <name>AudioPeakMeterScopeWidget</name>
    <message>
        <source>Audio Peak Meter</source>
        <translation>音频峰值表</translation>
    </message>
</context>
<context>
    <name>AudioSpectrumScopeWidget</name>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Audio Spectrum</source>
        <translation>音频频谱</translation>
    </message>
</context>
<context>
    <name>AudioWaveformScopeWidget</name>
    <message>
        <source>Audio Waveform</source>
        <translation>音频波形</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>-inf</source>
        <translation>-inf</translation>
    </message>
</context>
<context>
    <name>AvformatProducerSimpleWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Start Point</source>
        <translation>起点</translation>
    </message>
    <message>
        <source>End Point</source>
        <translation>终点</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source> x</source>
        <translation> 倍</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>无法打开 %1</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>属性</translation>
    </message>
</context>
<context>
    <name>AvformatProducerWidget</name>
    <message>
        <source>Comments:</source>
        <translation>备注：</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>轨道</translation>
    </message>
    <message>
        <source>Codec</source>
        <translation>编解码器</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Aspect ratio</source>
        <translation>宽高比</translation>
    </message>
    <message>
        <source>Scan mode</source>
        <translation>扫描模式</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>隔行</translation>
    </message>
    <message>
        <source>Progressive</source>
        <translation>逐行</translation>
    </message>
    <message>
        <source>Field order</source>
        <translation>场序</translation>
    </message>
    <message>
        <source>Bottom Field First</source>
        <translation>底场优先</translation>
    </message>
    <message>
        <source>Top Field First</source>
        <translation>顶场优先</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>声道数</translation>
    </message>
    <message>
        <source>Sample rate</source>
        <translation>采样率</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>同步</translation>
    </message>
    <message>
        <source>Adjust the audio/video synchronization. The center position is equivalent to no alteration.</source>
        <translation>调整音视频同步。中间位置表示不做调整。</translation>
    </message>
    <message>
        <source>Metadata</source>
        <translation>元数据</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Display a menu of additional actions</source>
        <translation>显示更多操作的菜单</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>%1: %2 ch %3 KHz %4</source>
        <translation>%1：%2 声道 %3 KHz %4</translation>
    </message>
    <message>
        <source>Show in Folder</source>
        <translation>在文件夹中显示</translation>
    </message>
    <message>
        <source>Copy Full File Path</source>
        <translation>复制完整文件路径</translation>
    </message>
    <message>
        <source>More Information...</source>
        <translation>更多信息...</translation>
    </message>
    <message>
        <source>Start Integrity Check Job</source>
        <translation>开始完整性检查任务</translation>
    </message>
</context>
<context>
    <name>AvfoundationProducerWidget</name>
    <message>
        <source>OS X A/V Device</source>
        <translation>OS X 音视频设备</translation>
    </message>
    <message>
        <source>Video Input</source>
        <translation>视频输入</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Audio Input</source>
        <translation>音频输入</translation>
    </message>
    <message>
        <source>Capture Orvanta</source>
        <translation>捕获 Orvanta</translation>
    </message>
    <message>
        <source>Use this when you are going to capture Orvanta itself.
It makes the capture run in the background, but
you will not be able to simultaneously send
the screen capture to SDI/HDMI in this mode.</source>
        <translation>在要捕获 Orvanta 本身时使用此项。
它使捕获在后台运行，但
在此模式下无法同时将
屏幕捕获发送到 SDI/HDMI。</translation>
    </message>
    <message>
        <source>This system has no capture input for these devices: a source chosen here cannot be opened.</source>
        <translation>本系统没有这些设备的捕获输入：在此选择的来源无法打开。</translation>
    </message>
</context>
<context>
    <name>BaseDockWidget</name>
    <message>
        <source>Title</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Add to timeline</source>
        <translation>添加到时间线</translation>
    </message>
</context>
<context>
    <name>CaptureAudioInput</name>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>PulseAudio</source>
        <translation>PulseAudio</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>ALSA</source>
        <translation>ALSA</translation>
    </message>
    <message>
        <source>The audio input %1 cannot be opened: is its sound server running? Choose another audio input.</source>
        <translation>无法打开音频输入 %1：它的声音服务器是否在运行？请选择其他音频输入。</translation>
    </message>
    <message>
        <source>The audio input %1 cannot be opened. Choose another audio input.</source>
        <translation>无法打开音频输入 %1。请选择其他音频输入。</translation>
    </message>
</context>
<context>
    <name>ColorBarsWidget</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Color Bars</source>
        <translation>彩条</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>100% PAL color bars</source>
        <translation>100% PAL 彩条</translation>
    </message>
    <message>
        <source>100% PAL color bars with red</source>
        <translation>带红色的 100% PAL 彩条</translation>
    </message>
    <message>
        <source>95% BBC PAL color bars</source>
        <translation>95% BBC PAL 彩条</translation>
    </message>
    <message>
        <source>75% EBU color bars</source>
        <translation>75% EBU 彩条</translation>
    </message>
    <message>
        <source>SMPTE color bars</source>
        <translation>SMPTE 彩条</translation>
    </message>
    <message>
        <source>Philips PM5544</source>
        <translation>飞利浦 PM5544</translation>
    </message>
    <message>
        <source>FuBK</source>
        <translation>FuBK</translation>
    </message>
    <message>
        <source>Simplified FuBK</source>
        <translation>简化 FuBK</translation>
    </message>
</context>
<context>
    <name>ColorProducerWidget</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Color...</source>
        <translation>颜色...</translation>
    </message>
</context>
<context>
    <name>ColorWell</name>
    <message>
        <source>Choose a Colour</source>
        <translation>选择颜色</translation>
    </message>
    <message>
        <source>Click to choose a colour</source>
        <translation>单击选择颜色</translation>
    </message>
    <message>
        <source>%1 % opaque</source>
        <translation>%1 % 不透明</translation>
    </message>
    <message>
        <source>Pick a colour from the screen</source>
        <translation>从屏幕上拾取颜色</translation>
    </message>
</context>
<context>
    <name>CustomProfileDialog</name>
    <message>
        <source>Add Custom Video Mode</source>
        <translation>添加自定义视频模式</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Aspect ratio</source>
        <translation>宽高比</translation>
    </message>
    <message>
        <source>:</source>
        <translation>:</translation>
    </message>
    <message>
        <source>Frames/sec</source>
        <translation>帧/秒</translation>
    </message>
    <message>
        <source>Scan mode</source>
        <translation>扫描模式</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>隔行</translation>
    </message>
    <message>
        <source>Progressive</source>
        <translation>逐行</translation>
    </message>
    <message>
        <source>Colorspace</source>
        <translation>色彩空间</translation>
    </message>
    <message>
        <source>A video mode named %1 already exists.
Do you want to replace it?</source>
        <translation>名为 %1 的视频模式已存在。
是否替换？</translation>
    </message>
    <message>
        <source>The video mode could not be saved to %1.</source>
        <translation>无法将视频模式保存到 %1。</translation>
    </message>
</context>
<context>
    <name>DecklinkProducerWidget</name>
    <message>
        <source>SDI/HDMI</source>
        <translation>SDI/HDMI</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Signal mode</source>
        <translation>信号模式</translation>
    </message>
    <message>
        <source>Please be aware that not every card model supports automatic signal detection, and not all cards support all of the signal modes.</source>
        <translation>请注意，并非每种采集卡型号都支持自动信号检测，也并非所有采集卡都支持全部信号模式。</translation>
    </message>
    <message>
        <source>No SDI/HDMI capture card was found on this system.</source>
        <translation>本系统上未找到 SDI/HDMI 采集卡。</translation>
    </message>
    <message>
        <source>Detect Automatically</source>
        <translation>自动检测</translation>
    </message>
</context>
<context>
    <name>DirectShowVideoWidget</name>
    <message>
        <source>DirectShow</source>
        <translation>DirectShow</translation>
    </message>
    <message>
        <source>Video Input</source>
        <translation>视频输入</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Audio Input</source>
        <translation>音频输入</translation>
    </message>
    <message>
        <source>This system has no DirectShow capture input: a source chosen here cannot be opened.</source>
        <translation>本系统没有 DirectShow 捕获输入：在此选择的来源无法打开。</translation>
    </message>
</context>
<context>
    <name>DurationDialog</name>
    <message>
        <source>Set Duration</source>
        <translation>设置时长</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
</context>
<context>
    <name>EncodeDock</name>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>电视</translation>
    </message>
    <message>
        <source>Lossless</source>
        <translation>无损</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>分辨率：</translation>
    </message>
    <message>
        <source>1280x720</source>
        <translation>1280x720</translation>
    </message>
    <message>
        <source>Frames/Sec:</source>
        <translation>帧率：</translation>
    </message>
    <message>
        <source>24</source>
        <translation>24</translation>
    </message>
    <message>
        <source>Duration：</source>
        <translation>时长：</translation>
    </message>
    <message>
        <source>00:00:00:00</source>
        <translation>00:00:00:00</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>码率：</translation>
    </message>
    <message>
        <source>128Kbps</source>
        <translation>128Kbps</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>采样率：</translation>
    </message>
    <message>
        <source>44100Hz</source>
        <translation>44100Hz</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>Delete Preset</source>
        <translation>删除预设</translation>
    </message>
    <message>
        <source>Delete currently selected( preset</source>
        <translation>删除当前选中的预设</translation>
    </message>
    <message>
        <source>Export File</source>
        <translation>导出文件</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1?</source>
        <translation>确定要删除 %1 吗？</translation>
    </message>
    <message>
        <source>*.%1</source>
        <translation>*.%1</translation>
    </message>
    <message>
        <source>The export could not be prepared.</source>
        <translation>无法准备导出。</translation>
    </message>
    <message>
        <source>Export the Timeline</source>
        <translation>导出时间线</translation>
    </message>
    <message>
        <source>Choose a preset to export with.</source>
        <translation>请选择用于导出的预设。</translation>
    </message>
    <message>
        <source>The timeline is empty: nothing to export. Export File renders the timeline; add clips to it first.</source>
        <translation>时间线是空的：没有可导出的内容。“导出文件”渲染的是时间线；请先向其中添加片段。</translation>
    </message>
</context>
<context>
    <name>EncodeJob</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Open the output file in the Orvanta player</source>
        <translation>在 Orvanta 播放器中打开输出文件</translation>
    </message>
    <message>
        <source>Show In Folder</source>
        <translation>在文件夹中显示</translation>
    </message>
    <message>
        <source>The renderer wrote no output file.</source>
        <translation>渲染器未生成输出文件。</translation>
    </message>
    <message>
        <source>The renderer wrote an empty output file.</source>
        <translation>渲染器生成的输出文件为空。</translation>
    </message>
    <message>
        <source>The renderer did not write the output file.</source>
        <translation>渲染器未写入输出文件。</translation>
    </message>
</context>
<context>
    <name>EncodeTaskDock</name>
    <message>
        <source>List of Exported Files</source>
        <translation>导出文件列表</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Stop This Task</source>
        <translation>停止此任务</translation>
    </message>
    <message>
        <source>Stop the currently selected task</source>
        <translation>停止当前选中的任务</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The tasks will be stop, continue to close?</source>
        <translation>任务将被停止，是否继续关闭？</translation>
    </message>
</context>
<context>
    <name>EncodeTaskQueue</name>
    <message>
        <source>pending</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失败</translation>
    </message>
</context>
<context>
    <name>FadeDurationRow</name>
    <message>
        <source>%1 (hours:minutes:seconds:frames)</source>
        <translation>%1（时:分:秒:帧）</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>How many frames the fade in takes, from the clip&apos;s first frame.</source>
        <translation>淡入持续的帧数，从片段的第一帧开始计算。</translation>
    </message>
    <message>
        <source>How many frames the fade out takes, up to the clip&apos;s last frame.</source>
        <translation>淡出持续的帧数，到片段的最后一帧为止。</translation>
    </message>
    <message>
        <source>fr</source>
        <comment>frames</comment>
        <translation>帧</translation>
    </message>
</context>
<context>
    <name>FfmpegJob</name>
    <message>
        <source>Check %1</source>
        <translation>检查 %1</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>The program ffmpeg was not found.</source>
        <translation>未找到 ffmpeg 程序。</translation>
    </message>
    <message>
        <source>FFmpeg Log</source>
        <translation>FFmpeg 日志</translation>
    </message>
</context>
<context>
    <name>FfprobeJob</name>
    <message>
        <source>The program ffprobe was not found.</source>
        <translation>未找到 ffprobe 程序。</translation>
    </message>
    <message>
        <source>More Information</source>
        <translation>更多信息</translation>
    </message>
</context>
<context>
    <name>FilterController</name>
    <message>
        <source>Only one %1 filter is allowed.</source>
        <translation>只允许添加一个 %1 滤镜。</translation>
    </message>
    <message>
        <source>Basic Processing</source>
        <translation>常用</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Basic Coloring Tool</source>
        <translation>基础调色</translation>
    </message>
    <message>
        <source>Denoise and Blur</source>
        <translation>降噪和模糊</translation>
    </message>
    <message>
        <source>Advanced Coloring Tool</source>
        <translation>高级调色</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>光效</translation>
    </message>
    <message>
        <source>Distort</source>
        <translation>扭曲</translation>
    </message>
    <message>
        <source>Art</source>
        <translation>艺术</translation>
    </message>
    <message>
        <source>Effect 1</source>
        <translation>特效1</translation>
    </message>
    <message>
        <source>Effect 2</source>
        <translation>特效2</translation>
    </message>
    <message>
        <source>Black &amp; White</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其它</translation>
    </message>
    <message>
        <source>%1 (frei0r)</source>
        <translation>%1 (frei0r)</translation>
    </message>
</context>
<context>
    <name>FilterPanel</name>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>This filter has no settings: it works as soon as it is added.</source>
        <translation>此滤镜没有可调设置：添加后即可生效。</translation>
    </message>
</context>
<context>
    <name>FiltersDock</name>
    <message>
        <source>Filters</source>
        <translation>滤镜</translation>
    </message>
</context>
<context>
    <name>Frei0rGeneratorWidget</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
</context>
<context>
    <name>GDIgrabWidget</name>
    <message>
        <source>The horizontal coordinate from the left edge when using a fixed capture region.</source>
        <translation>使用固定捕获区域时距左边缘的水平坐标。</translation>
    </message>
    <message>
        <source>The vertical coordinate from the top edge when using a fixed capture region.</source>
        <translation>使用固定捕获区域时距上边缘的垂直坐标。</translation>
    </message>
    <message>
        <source>Width of the capture region</source>
        <translation>捕获区域的宽度</translation>
    </message>
    <message>
        <source>Height of the capture region</source>
        <translation>捕获区域的高度</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Show the capture region</source>
        <translation>显示捕获区域</translation>
    </message>
    <message>
        <source>Draw the mouse cursor</source>
        <translation>绘制鼠标指针</translation>
    </message>
    <message>
        <source>Audio Input</source>
        <translation>音频输入</translation>
    </message>
    <message>
        <source>Choose an audio input method to use during capture.</source>
        <translation>选择捕获时使用的音频输入方式。</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>This system has no GDI screen capture input: a source chosen here cannot be opened.</source>
        <translation>本系统没有 GDI 屏幕捕获输入：在此选择的来源无法打开。</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Screen</source>
        <comment>the screen being captured</comment>
        <translation>屏幕</translation>
    </message>
</context>
<context>
    <name>GLTestWidget</name>
    <message>
        <source>Error:
This program requires OpenGL version 2.0
with the framebuffer object extension.</source>
        <translation>错误：
本程序需要 OpenGL 2.0 版本
以及帧缓冲对象扩展。</translation>
    </message>
</context>
<context>
    <name>GifProducerWidget</name>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>One pass</source>
        <translation>单次播放时长</translation>
    </message>
    <message>
        <source>Pixel aspect ratio</source>
        <translation>像素宽高比</translation>
    </message>
    <message>
        <source>Repeat the animation</source>
        <translation>循环播放动画</translation>
    </message>
    <message>
        <source>When the clip lasts longer than one pass, play the animation again instead of holding its last frame</source>
        <translation>片段长于单次播放时，重新播放动画，而不是停在最后一帧</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>无法打开 %1</translation>
    </message>
</context>
<context>
    <name>HelpTipDialog</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p style=&quot;margin-top:12px; margin-bottom:12px;&quot;&gt;&lt;span style=&quot;font-size:13pt;&quot;&gt;Need to load your pictures to the Stickers? &lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:12px; margin-bottom:12px;&quot;&gt;&lt;span style=&quot;font-size:13pt;&quot;&gt;Please refer to the guide.&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p style=&quot;margin-top:12px; margin-bottom:12px;&quot;&gt;&lt;span style=&quot;font-size:13pt;&quot;&gt;想把自己的图片加入贴纸吗？&lt;/span&gt;&lt;/p&gt;&lt;p style=&quot;margin-top:12px; margin-bottom:12px;&quot;&gt;&lt;span style=&quot;font-size:13pt;&quot;&gt;请参阅指南。&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Go (to the guide)</source>
        <translation>前往（查看指南）</translation>
    </message>
    <message>
        <source>Don’t show up again</source>
        <translation>不再显示</translation>
    </message>
</context>
<context>
    <name>ImageProducerWidget</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Make the current duration value the default value</source>
        <translation>将当前时长设为默认值</translation>
    </message>
    <message>
        <source>Set Default</source>
        <translation>设为默认</translation>
    </message>
    <message>
        <source>Pixel aspect ratio</source>
        <translation>像素宽高比</translation>
    </message>
    <message>
        <source>Image sequence</source>
        <translation>图像序列</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>重复</translation>
    </message>
    <message>
        <source> frames</source>
        <translation> 帧</translation>
    </message>
    <message>
        <source>per picture</source>
        <translation>每张图片</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Getting length of image sequence...</source>
        <translation>正在获取图像序列长度...</translation>
    </message>
    <message>
        <source>Reloading image sequence...</source>
        <translation>正在重新加载图像序列...</translation>
    </message>
    <message>
        <source>Failed to open %1</source>
        <translation>无法打开 %1</translation>
    </message>
</context>
<context>
    <name>InvalidProjectDialog</name>
    <message>
        <source>Invalid Project File</source>
        <translation>无效的项目文件</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>this project file</source>
        <translation>此项目文件</translation>
    </message>
    <message>
        <source>&lt;p&gt;Orvanta cannot open %1 as a project: you have no permission to read the file.&lt;/p&gt;&lt;p&gt;Projects are read with your own rights. Ask the file&apos;s owner to let you read it, or have a copy of it made in a folder of yours and open the copy.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Orvanta 无法将 %1 作为项目打开：您没有读取该文件的权限。&lt;/p&gt;&lt;p&gt;项目以您自己的权限读取。请让文件的所有者允许您读取它，或者在您自己的文件夹中复制一份并打开副本。&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>IsingWidget</name>
    <message>
        <source>Ising Model</source>
        <translation>伊辛模型</translation>
    </message>
    <message>
        <source>Noise Temperature</source>
        <translation>噪声温度</translation>
    </message>
    <message>
        <source>Border Growth</source>
        <translation>边界增长</translation>
    </message>
    <message>
        <source>Spontaneous Growth</source>
        <translation>自发增长</translation>
    </message>
</context>
<context>
    <name>JackProducerWidget</name>
    <message>
        <source>JACK Audio</source>
        <translation>JACK 音频</translation>
    </message>
    <message>
        <source>You need to manually connect the JACK input ports.</source>
        <translation>您需要手动连接 JACK 输入端口。</translation>
    </message>
</context>
<context>
    <name>JobQueue</name>
    <message>
        <source>pending</source>
        <translation>等待中</translation>
    </message>
    <message>
        <source>done</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>The whole log: %1</source>
        <translation>完整日志：%1</translation>
    </message>
</context>
<context>
    <name>JobsDock</name>
    <message>
        <source>List of Exported Files</source>
        <translation>导出文件列表</translation>
    </message>
    <message>
        <source>Stop automatically processing the next pending job in
the list. This does not stop a currently running job. Right-
-click a job to open a menu to stop a currently running job.</source>
        <translation>停止自动处理列表中下一个
等待中的任务。这不会停止正在运行的任务。
右键单击任务可打开菜单，停止正在运行的任务。</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Remove all of the completed and failed jobs from the list</source>
        <translation>从列表中清除所有已完成和失败的任务</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>清理</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Stop This Job</source>
        <translation>停止此任务</translation>
    </message>
    <message>
        <source>Stop the currently selected job</source>
        <translation>停止当前选中的任务</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Restart a stopped job</source>
        <translation>重新启动已停止的任务</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The jobs will be stop, continue to close?</source>
        <translation>任务将被停止，是否继续关闭？</translation>
    </message>
</context>
<context>
    <name>KeyframeControls</name>
    <message>
        <source>Previous keyframe</source>
        <translation>上一个关键帧</translation>
    </message>
    <message>
        <source>Remove the keyframe at the playhead</source>
        <translation>删除播放头处的关键帧</translation>
    </message>
    <message>
        <source>Add a keyframe at the playhead</source>
        <translation>在播放头处添加关键帧</translation>
    </message>
    <message>
        <source>Animate: add the first keyframe at the playhead</source>
        <translation>动画：在播放头处添加第一个关键帧</translation>
    </message>
    <message>
        <source>Next keyframe</source>
        <translation>下一个关键帧</translation>
    </message>
</context>
<context>
    <name>LissajousWidget</name>
    <message>
        <source>Lissajous</source>
        <translation>利萨如图形</translation>
    </message>
    <message>
        <source>X Ratio</source>
        <translation>X 比率</translation>
    </message>
    <message>
        <source>Y Ratio</source>
        <translation>Y 比率</translation>
    </message>
</context>
<context>
    <name>LumaMixTransition</name>
    <message>
        <source>Dissolve</source>
        <translation>溶解</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>硬切</translation>
    </message>
    <message>
        <source>Bar Horizontal</source>
        <translation>水平条</translation>
    </message>
    <message>
        <source>Bar Vertical</source>
        <translation>垂直条</translation>
    </message>
    <message>
        <source>Barn Door Horizontal</source>
        <translation>水平对开门</translation>
    </message>
    <message>
        <source>Barn Door Vertical</source>
        <translation>垂直对开门</translation>
    </message>
    <message>
        <source>Barn Door Diagonal SW-NE</source>
        <translation>对角对开门 SW-NE</translation>
    </message>
    <message>
        <source>Barn Door Diagonal NW-SE</source>
        <translation>对角对开门 NW-SE</translation>
    </message>
    <message>
        <source>Diagonal Top Left</source>
        <translation>左上对角</translation>
    </message>
    <message>
        <source>Diagonal Top Right</source>
        <translation>右上对角</translation>
    </message>
    <message>
        <source>Matrix Waterfall Horizontal</source>
        <translation>水平矩阵瀑布</translation>
    </message>
    <message>
        <source>Matrix Waterfall Vertical</source>
        <translation>垂直矩阵瀑布</translation>
    </message>
    <message>
        <source>Matrix Snake Horizontal</source>
        <translation>水平矩阵蛇形</translation>
    </message>
    <message>
        <source>Matrix Snake Parallel Horizontal</source>
        <translation>水平平行矩阵蛇形</translation>
    </message>
    <message>
        <source>Matrix Snake Vertical</source>
        <translation>垂直矩阵蛇形</translation>
    </message>
    <message>
        <source>Matrix Snake Parallel Vertical</source>
        <translation>垂直平行矩阵蛇形</translation>
    </message>
    <message>
        <source>Barn V Up</source>
        <translation>V 形向上开门</translation>
    </message>
    <message>
        <source>Iris Circle</source>
        <translation>圆形光圈</translation>
    </message>
    <message>
        <source>Double Iris</source>
        <translation>双光圈</translation>
    </message>
    <message>
        <source>Iris Box</source>
        <translation>方形光圈</translation>
    </message>
    <message>
        <source>Box Bottom Right</source>
        <translation>右下方框</translation>
    </message>
    <message>
        <source>Box Bottom Left</source>
        <translation>左下方框</translation>
    </message>
    <message>
        <source>Box Right Center</source>
        <translation>右中方框</translation>
    </message>
    <message>
        <source>Clock Top</source>
        <translation>顶部时钟</translation>
    </message>
    <message>
        <source>Transition</source>
        <translation>转场</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Invert Wipe</source>
        <translation>反转擦除</translation>
    </message>
    <message>
        <source>Swap the appearance of the A and B clips</source>
        <translation>互换片段 A 和片段 B 的显示方式</translation>
    </message>
    <message>
        <source>Softness</source>
        <translation>柔和度</translation>
    </message>
    <message>
        <source>Change the softness of the edge of the wipe</source>
        <translation>调整擦除边缘的柔和度</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>Cross-fade</source>
        <translation>交叉淡化</translation>
    </message>
    <message>
        <source>Automatically fade-out the audio of clip A
and fade-in the audio of clip B over the
duration of the transition.</source>
        <translation>在转场持续时间内，
自动淡出片段 A 的音频，
并淡入片段 B 的音频。</translation>
    </message>
    <message>
        <source>Mix:</source>
        <translation>混合：</translation>
    </message>
    <message>
        <source>Do not alter the audio levels during the
course of the transition. Instead, set a
fixed mixing level, or choose only clip A&apos;s
audio (0%) or clip B&apos;s audio (100%).</source>
        <translation>转场期间不改变音频电平，
而是设置固定的混合比例，
或只使用片段 A 的音频（0%）
或片段 B 的音频（100%）。</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Transition Duration</source>
        <translation>转场时长</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Custom: %1</source>
        <translation>自定义：%1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Orvanta</source>
        <translation>Orvanta</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Video Mode</source>
        <translation>视频模式</translation>
    </message>
    <message>
        <source>Deinterlacer</source>
        <translation>去隔行</translation>
    </message>
    <message>
        <source>Interpolation</source>
        <translation>插值</translation>
    </message>
    <message>
        <source>External Monitor</source>
        <translation>外部监视器</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>伽马</translation>
    </message>
    <message>
        <source>Display Method</source>
        <translation>显示方式</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>&amp;Open File...</source>
        <translation>打开文件(&amp;O)...</translation>
    </message>
    <message>
        <source>Open a video, audio, image or project file</source>
        <translation>打开视频、音频、图像或项目文件</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>退出(&amp;X)</translation>
    </message>
    <message>
        <source>Quit the application</source>
        <translation>退出应用程序</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>&amp;About Orvanta</source>
        <translation>关于 Orvanta(&amp;A)</translation>
    </message>
    <message>
        <source>About Orvanta</source>
        <translation>关于 Orvanta</translation>
    </message>
    <message>
        <source>Open Other...</source>
        <translation>打开其他...</translation>
    </message>
    <message>
        <source>Open a device, stream or generator</source>
        <translation>打开设备、流或生成器</translation>
    </message>
    <message>
        <source>Ctrl+Shift+O</source>
        <translation>Ctrl+Shift+O</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>保存项目</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存为(&amp;A)...</translation>
    </message>
    <message>
        <source>Save project to a different MLT XML file</source>
        <translation>将项目保存为另一个 MLT XML 文件</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Show the Export panel</source>
        <translation>显示导出面板</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>Forum</source>
        <translation>论坛</translation>
    </message>
    <message>
        <source>FAQ...</source>
        <translation>常见问题...</translation>
    </message>
    <message>
        <source>Enter Full Screen</source>
        <translation>进入全屏</translation>
    </message>
    <message>
        <source>Ctrl+Shift+F</source>
        <translation>Ctrl+Shift+F</translation>
    </message>
    <message>
        <source>Peak Meter</source>
        <translation>峰值表</translation>
    </message>
    <message>
        <source>Show or hide the audio peak meter</source>
        <translation>显示或隐藏音频峰值表</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>最近使用</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>播放列表</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Realtime (frame dropping)</source>
        <translation>实时（允许丢帧）</translation>
    </message>
    <message>
        <source>Progressive</source>
        <translation>逐行</translation>
    </message>
    <message>
        <source>GPU Processing (experimental)</source>
        <translation>GPU 处理（实验性）</translation>
    </message>
    <message>
        <source>One Field (fast)</source>
        <translation>单场（快速）</translation>
    </message>
    <message>
        <source>Linear Blend (fast)</source>
        <translation>线性混合（快速）</translation>
    </message>
    <message>
        <source>YADIF - temporal only (good)</source>
        <translation>YADIF - 仅时间（良好）</translation>
    </message>
    <message>
        <source>YADIF - temporal + spatial (best)</source>
        <translation>YADIF - 时间 + 空间（最佳）</translation>
    </message>
    <message>
        <source>Nearest Neighbor (fast)</source>
        <translation>最近邻（快速）</translation>
    </message>
    <message>
        <source>Bilinear (good)</source>
        <translation>双线性（良好）</translation>
    </message>
    <message>
        <source>Bicubic (better)</source>
        <translation>双三次（较好）</translation>
    </message>
    <message>
        <source>Hyper/Lanczos (best)</source>
        <translation>Hyper/Lanczos（最佳）</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Use JACK Audio</source>
        <translation>使用 JACK 音频</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>滤镜</translation>
    </message>
    <message>
        <source>Modify the video image or audio</source>
        <translation>修改视频画面或音频</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>添加...</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Use the user or platform style, colors, and icons.</source>
        <translation>使用用户或平台的样式、颜色和图标。</translation>
    </message>
    <message>
        <source>Fusion Dark</source>
        <translation>Fusion 深色</translation>
    </message>
    <message>
        <source>Fusion Light</source>
        <translation>Fusion 浅色</translation>
    </message>
    <message>
        <source>Tutorials...</source>
        <translation>教程...</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>时间线</translation>
    </message>
    <message>
        <source>Restore Default Layout</source>
        <translation>恢复默认布局</translation>
    </message>
    <message>
        <source>Show Title Bars</source>
        <translation>显示标题栏</translation>
    </message>
    <message>
        <source>Show Toolbar</source>
        <translation>显示工具栏</translation>
    </message>
    <message>
        <source>Upgrade...</source>
        <translation>升级...</translation>
    </message>
    <message>
        <source>Open MLT XML As Clip...</source>
        <translation>将 MLT XML 作为片段打开...</translation>
    </message>
    <message>
        <source>Open a MLT XML project file as a virtual clip</source>
        <translation>将 MLT XML 项目文件作为虚拟片段打开</translation>
    </message>
    <message>
        <source>sRGB (computer)</source>
        <translation>sRGB（电脑）</translation>
    </message>
    <message>
        <source>Rec. 709 (TV)</source>
        <translation>Rec. 709（电视）</translation>
    </message>
    <message>
        <source>Scrub Audio</source>
        <translation>拖动时播放音频</translation>
    </message>
    <message>
        <source>Software (Mesa)</source>
        <translation>软件（Mesa）</translation>
    </message>
    <message>
        <source>Application Log...</source>
        <translation>应用程序日志...</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>播放器</translation>
    </message>
    <message>
        <source>User Interface</source>
        <translation>用户界面</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Ctrl+W</source>
        <translation>Ctrl+W</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>剪切(&amp;T)</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>复制(&amp;C)</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Export EDL...</source>
        <translation>导出 EDL...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>remove media files</source>
        <translation>移除媒体文件</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>反馈</translation>
    </message>
    <message>
        <source>send us your suggestions</source>
        <translation>向我们发送您的建议</translation>
    </message>
    <message>
        <source>Facebook</source>
        <translation>Facebook</translation>
    </message>
    <message>
        <source>Home Page</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>Execute Python</source>
        <translation>执行 Python</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>Video Converter...</source>
        <translation>视频转换器...</translation>
    </message>
    <message>
        <source>Screen Recorder...</source>
        <translation>屏幕录制...</translation>
    </message>
    <message>
        <source>Tutorial</source>
        <translation>教程</translation>
    </message>
    <message>
        <source>&amp;New Project</source>
        <translation>新建项目(&amp;N)</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Export Selected Clip as Template</source>
        <translation>将所选片段导出为模板</translation>
    </message>
    <message>
        <source>RecordAudio</source>
        <translation>录音</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Z</source>
        <translation>Ctrl+Shift+Z</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Open a video, audio or image file</source>
        <translation>打开视频、音频或图像文件</translation>
    </message>
    <message>
        <source>Record Audio</source>
        <translation>录音</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Save Project</source>
        <translation>保存项目</translation>
    </message>
    <message>
        <source>Export Video</source>
        <translation>导出视频</translation>
    </message>
    <message>
        <source>Export video, audio or image file</source>
        <translation>导出视频、音频或图像文件</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Media</source>
        <translation>媒体</translation>
    </message>
    <message>
        <source>Video Filter</source>
        <translation>视频滤镜</translation>
    </message>
    <message>
        <source>Video Filters</source>
        <translation>视频滤镜</translation>
    </message>
    <message>
        <source>Audio Filter</source>
        <translation>音频滤镜</translation>
    </message>
    <message>
        <source>Audio Filters</source>
        <translation>音频滤镜</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Text/Credit</source>
        <translation>文字/字幕</translation>
    </message>
    <message>
        <source>Stickers</source>
        <translation>贴纸</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>Music/Sound</source>
        <translation>音乐/音效</translation>
    </message>
    <message>
        <source>Simple Properties</source>
        <translation>简易属性</translation>
    </message>
    <message>
        <source>Set the Parameters of the Video Filters Applied to Current Clip</source>
        <translation>设置当前片段所应用的视频滤镜的参数</translation>
    </message>
    <message>
        <source>Set the Parameters of the Audio Filters Applied to Current Clip</source>
        <translation>设置当前片段所应用的音频滤镜的参数</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>未命名</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>A project is still loading; %1 was not opened</source>
        <translation>仍有项目正在加载；未打开 %1</translation>
    </message>
    <message>
        <source>Opening %1 was cancelled</source>
        <translation>已取消打开 %1</translation>
    </message>
    <message>
        <source>Failed to open </source>
        <translation>无法打开 </translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>To export video, you must add one or more files to timeline.</source>
        <translation>要导出视频，必须先向时间线添加一个或多个文件。</translation>
    </message>
    <message>
        <source>Execute Python File</source>
        <translation>执行 Python 文件</translation>
    </message>
    <message>
        <source>Python File (*.py)</source>
        <translation>Python 文件 (*.py)</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>All supported files(</source>
        <translation>所有支持的文件(</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>GPU Processing is not supported</source>
        <translation>不支持 GPU 处理</translation>
    </message>
    <message>
        <source>There are incomplete jobs.
Do you want to still want to exit?</source>
        <translation>还有未完成的任务。
仍要退出吗？</translation>
    </message>
    <message>
        <source>The project has been modified.
Do you want to save your changes?</source>
        <translation>项目已被修改。
是否保存更改？</translation>
    </message>
    <message>
        <source>The file you opened uses GPU effects, but GPU processing is not enabled.
Do you want to enable GPU processing and restart?</source>
        <translation>您打开的文件使用了 GPU 特效，但未启用 GPU 处理。
是否启用 GPU 处理并重新启动？</translation>
    </message>
    <message>
        <source>Orvanta noticed some problems in your project.
Do you want Orvanta to try to repair it?

If you choose Yes, Orvanta will create a copy of your project
with &quot;- Repaired&quot; in the file name and open it.</source>
        <translation>Orvanta 发现您的项目存在一些问题。
是否让 Orvanta 尝试修复？

如果选择“是”，Orvanta 将创建项目的副本，
在文件名中加上“- Repaired”并打开该副本。</translation>
    </message>
    <message>
        <source>Repairing the project failed.</source>
        <translation>修复项目失败。</translation>
    </message>
    <message>
        <source>Auto-saved files exist. Do you want to recover them now?</source>
        <translation>存在自动保存的文件。是否立即恢复？</translation>
    </message>
    <message>
        <source>The project could not be saved to %1.</source>
        <translation>无法将项目保存到 %1。</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>Save OVP</source>
        <translation>保存 OVP</translation>
    </message>
    <message>
        <source>OVP (*.ovp)</source>
        <translation>OVP (*.ovp)</translation>
    </message>
    <message>
        <source>OVP (*.ovp);;All Files (*)</source>
        <translation>OVP (*.ovp);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Screen %1</source>
        <translation>屏幕 %1</translation>
    </message>
    <message>
        <source>DeckLink Keyer</source>
        <translation>DeckLink 键控</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Internal</source>
        <translation>内部</translation>
    </message>
    <message>
        <source>External</source>
        <translation>外部</translation>
    </message>
    <message>
        <source>Non-Broadcast</source>
        <translation>非广播</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>You must restart Orvanta to switch using GPU processing.
Do you want to restart now?</source>
        <translation>必须重新启动 Orvanta 才能切换 GPU 处理。
是否立即重新启动？</translation>
    </message>
    <message>
        <source>Failed to connect to JACK.
Please verify that JACK is installed and running.</source>
        <translation>无法连接到 JACK。
请确认 JACK 已安装并正在运行。</translation>
    </message>
    <message>
        <source>You must restart Orvanta to switch to the new language.
Do you want to change language now?</source>
        <translation>必须重新启动 Orvanta 才能切换到新语言。
是否立即更改语言？</translation>
    </message>
    <message>
        <source>You must restart Orvanta to change the video mode.
Do you want to change video mode now?</source>
        <translation>必须重新启动 Orvanta 才能更改视频模式。
是否立即更改视频模式？</translation>
    </message>
    <message>
        <source>DVD Widescreen NTSC</source>
        <translation>DVD 宽屏 NTSC</translation>
    </message>
    <message>
        <source>DVD Widescreen PAL</source>
        <translation>DVD 宽屏 PAL</translation>
    </message>
    <message>
        <source>&lt;h1&gt;Orvanta %1&lt;/h1&gt;&lt;small&gt;&lt;p&gt;Product Home Page: &lt;a href=&quot;%2&quot;&gt;Orvanta&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;/p&gt;&lt;p&gt;Copyright &amp;copy; 2026 the Orvanta developers. All rights reserved.&lt;/p&gt;&lt;p&gt;Orvanta is built on the MLT Multimedia Framework and on Qt.&lt;/p&gt;&lt;p&gt;The MLT Multimedia Framework is free software under the GNU Lesser General Public License version 2.1 or later; Qt is used under the GNU Lesser General Public License version 3. This program comes with ABSOLUTELY NO WARRANTY.&lt;/p&gt;&lt;/small&gt;</source>
        <translation>&lt;h1&gt;Orvanta %1&lt;/h1&gt;&lt;small&gt;&lt;p&gt;产品主页：&lt;a href=&quot;%2&quot;&gt;Orvanta&lt;/a&gt;&lt;/p&gt;&lt;p&gt;&lt;/p&gt;&lt;p&gt;版权所有 &amp;copy; 2026 Orvanta 开发者。保留所有权利。&lt;/p&gt;&lt;p&gt;Orvanta 基于 MLT 多媒体框架和 Qt 构建。&lt;/p&gt;&lt;p&gt;MLT 多媒体框架是遵循 GNU 宽通用公共许可证 2.1 或更高版本的自由软件；Qt 依据 GNU 宽通用公共许可证第 3 版使用。本程序不提供任何担保。&lt;/p&gt;&lt;/small&gt;</translation>
    </message>
    <message>
        <source>Related Information</source>
        <translation>相关信息</translation>
    </message>
    <message>
        <source>https://www.orvanta.org/</source>
        <translation>https://www.orvanta.org/zh-cn/</translation>
    </message>
    <message>
        <source>https://www.orvanta.org/guide/quick-start/</source>
        <translation>https://www.orvanta.org/zh-cn/guide/quick-start/</translation>
    </message>
    <message>
        <source>Application Log</source>
        <translation>应用程序日志</translation>
    </message>
    <message>
        <source>You are running the latest version of Orvanta.</source>
        <translation>您正在使用最新版本的 Orvanta。</translation>
    </message>
    <message>
        <source>Orvanta version %1 is available! Click here to get it.</source>
        <translation>Orvanta %1 版本已发布！点击此处获取。</translation>
    </message>
    <message>
        <source>Failed to read version.json when checking. Click here to go to the Web site.</source>
        <translation>检查更新时无法读取 version.json。点击此处前往网站。</translation>
    </message>
    <message>
        <source>Save Template</source>
        <translation>保存模板</translation>
    </message>
    <message>
        <source>Template (*.mlt)</source>
        <translation>模板 (*.mlt)</translation>
    </message>
    <message>
        <source>The sample image %1 cannot be made.</source>
        <translation>无法创建示例图片 %1。</translation>
    </message>
    <message>
        <source>The timeline could not be copied.</source>
        <translation>无法复制时间线。</translation>
    </message>
    <message>
        <source>The template could not be saved to %1.</source>
        <translation>无法将模板保存到 %1。</translation>
    </message>
    <message>
        <source>Export EDL</source>
        <translation>导出 EDL</translation>
    </message>
    <message>
        <source>EDL (*.edl)</source>
        <translation>EDL (*.edl)</translation>
    </message>
    <message>
        <source>Failed to open export-edl.js</source>
        <translation>无法打开 export-edl.js</translation>
    </message>
    <message>
        <source>A JavaScript error occurred during export.</source>
        <translation>导出时发生 JavaScript 错误。</translation>
    </message>
    <message>
        <source>The EDL could not be saved to %1.</source>
        <translation>无法将 EDL 保存到 %1。</translation>
    </message>
    <message>
        <source>%1 is no Orvanta project: it opened as a clip in the source player. The project stays untitled; saving it writes the timeline to a new file.</source>
        <translation>%1 不是 Orvanta 项目：它已作为片段在源播放器中打开。项目仍未命名；保存时会把时间线写入新文件。</translation>
    </message>
    <message>
        <source>No mail program could be opened. Write to this address:

%1</source>
        <translation>无法打开邮件程序。请写信至此地址：

%1</translation>
    </message>
    <message>
        <source>The page could not be opened. Copy this address into a web browser:

%1</source>
        <translation>无法打开该页面。请将此地址复制到网页浏览器中：

%1</translation>
    </message>
</context>
<context>
    <name>MeltJob</name>
    <message>
        <source>The document to render could not be written (%1).</source>
        <translation>无法写入要渲染的文档（%1）。</translation>
    </message>
    <message>
        <source>The renderer program was not found.</source>
        <translation>未找到渲染程序。</translation>
    </message>
</context>
<context>
    <name>NetworkProducerWidget</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Network Stream</source>
        <translation>网络流</translation>
    </message>
    <message>
        <source>&amp;URL</source>
        <translation>网址(&amp;U)</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>NoiseWidget</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>噪点</translation>
    </message>
</context>
<context>
    <name>OpenOtherDialog</name>
    <message>
        <source>SDI/HDMI</source>
        <translation>SDI/HDMI</translation>
    </message>
    <message>
        <source>DirectShow</source>
        <translation>DirectShow</translation>
    </message>
    <message>
        <source>OS X A/V Device</source>
        <translation>OS X 音视频设备</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>屏幕</translation>
    </message>
    <message>
        <source>Open Other</source>
        <translation>打开其他</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Generator</source>
        <translation>生成器</translation>
    </message>
    <message>
        <source>Video4Linux</source>
        <translation>Video4Linux</translation>
    </message>
    <message>
        <source>PulseAudio</source>
        <translation>PulseAudio</translation>
    </message>
    <message>
        <source>JACK Audio</source>
        <translation>JACK 音频</translation>
    </message>
    <message>
        <source>ALSA Audio</source>
        <translation>ALSA 音频</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>噪点</translation>
    </message>
    <message>
        <source>Ising</source>
        <translation>伊辛模型</translation>
    </message>
    <message>
        <source>Lissajous</source>
        <translation>李萨如图形</translation>
    </message>
    <message>
        <source>Plasma</source>
        <translation>等离子</translation>
    </message>
    <message>
        <source>Color Bars</source>
        <translation>彩条</translation>
    </message>
    <message>
        <source>Audio Tone</source>
        <translation>音调</translation>
    </message>
</context>
<context>
    <name>ParameterRow</name>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
</context>
<context>
    <name>PlasmaWidget</name>
    <message>
        <source>Plasma</source>
        <translation>等离子</translation>
    </message>
    <message>
        <source>Speed 1</source>
        <translation>速度 1</translation>
    </message>
    <message>
        <source>Speed 2</source>
        <translation>速度 2</translation>
    </message>
    <message>
        <source>Speed 3</source>
        <translation>速度 3</translation>
    </message>
    <message>
        <source>Speed 4</source>
        <translation>速度 4</translation>
    </message>
    <message>
        <source>Move 1</source>
        <translation>移动 1</translation>
    </message>
    <message>
        <source>Move 2</source>
        <translation>移动 2</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Start playback (L)</source>
        <translation>开始播放 (L)</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Pause playback (K)</source>
        <translation>暂停播放 (K)</translation>
    </message>
    <message>
        <source>Skip Next</source>
        <translation>跳到下一个</translation>
    </message>
    <message>
        <source>Skip to the next point (Alt+Right)</source>
        <translation>跳到下一个点 (Alt+Right)</translation>
    </message>
    <message>
        <source>Alt+Right</source>
        <translation>Alt+Right</translation>
    </message>
    <message>
        <source>Skip Previous</source>
        <translation>跳到上一个</translation>
    </message>
    <message>
        <source>Skip to the previous point (Alt+Left)</source>
        <translation>跳到上一个点 (Alt+Left)</translation>
    </message>
    <message>
        <source>Alt+Left</source>
        <translation>Alt+Left</translation>
    </message>
    <message>
        <source>Rewind</source>
        <translation>快退</translation>
    </message>
    <message>
        <source>Play quickly backwards (J)</source>
        <translation>快速向后播放 (J)</translation>
    </message>
    <message>
        <source>Fast Forward</source>
        <translation>快进</translation>
    </message>
    <message>
        <source>Play quickly forwards (L)</source>
        <translation>快速向前播放 (L)</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Show the volume control</source>
        <translation>显示音量控制</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>源</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Total Duration</source>
        <translation>总时长</translation>
    </message>
    <message>
        <source>Current position</source>
        <translation>当前位置</translation>
    </message>
    <message>
        <source>Position to the previous frame</source>
        <translation>定位到上一帧</translation>
    </message>
    <message>
        <source>Start playback</source>
        <translation>开始播放</translation>
    </message>
    <message>
        <source>Position to the next frame</source>
        <translation>定位到下一帧</translation>
    </message>
    <message>
        <source>Zoom to fit</source>
        <translation>缩放以适应</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Change aspect ratio</source>
        <translation>更改宽高比</translation>
    </message>
    <message>
        <source>Adjust the audio volume</source>
        <translation>调整音量</translation>
    </message>
    <message>
        <source>Volume control</source>
        <translation>音量控制</translation>
    </message>
    <message>
        <source>Set In</source>
        <translation>设置入点</translation>
    </message>
    <message>
        <source>Set Out</source>
        <translation>设置出点</translation>
    </message>
    <message>
        <source>Stop playback (K)</source>
        <translation>停止播放 (K)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>%L1 dB</source>
        <translation>%L1 dB</translation>
    </message>
    <message>
        <source>Frame %1 could not be read and the last picture read is shown in its place: the file may be cut short or damaged.</source>
        <translation>无法读取第 %1 帧，现显示最后读取的画面：文件可能不完整或已损坏。</translation>
    </message>
</context>
<context>
    <name>PresetBar</name>
    <message>
        <source>(none)</source>
        <translation>（无）</translation>
    </message>
    <message>
        <source>Type a name.</source>
        <translation>请输入名称。</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Settings saved under a name, for this kind of filter</source>
        <translation>为此类滤镜按名称保存的设置</translation>
    </message>
    <message>
        <source>Save the current settings as a preset</source>
        <translation>将当前设置保存为预设</translation>
    </message>
    <message>
        <source>Delete the preset %1</source>
        <translation>删除预设 %1</translation>
    </message>
    <message>
        <source>Delete the chosen preset</source>
        <translation>删除所选预设</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>保存预设</translation>
    </message>
    <message>
        <source>The current settings are kept under this name. A preset of the same name is replaced.</source>
        <translation>当前设置将以此名称保存。同名预设将被替换。</translation>
    </message>
    <message>
        <source>Preset name</source>
        <translation>预设名称</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>A name cannot contain %1 or %2 nor be . or ..</source>
        <translation>名称不能包含 %1 或 %2，也不能是 . 或 ..</translation>
    </message>
</context>
<context>
    <name>ProducerSummaryWidget</name>
    <message>
        <source>Service</source>
        <translation>服务</translation>
    </message>
    <message>
        <source>Resource</source>
        <translation>资源</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>长度</translation>
    </message>
    <message numerus="yes">
        <source>%n frame(s)</source>
        <translation>
            <numerusform>%n 帧</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProjectLoader</name>
    <message>
        <source>Loading project...</source>
        <translation>正在加载项目...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>PulseAudioWidget</name>
    <message>
        <source>PulseAudio</source>
        <translation>PulseAudio</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Add audio track</source>
        <translation>添加音频轨道</translation>
    </message>
    <message>
        <source>Add video track</source>
        <translation>添加视频轨道</translation>
    </message>
    <message>
        <source>Add filter track</source>
        <translation>添加滤镜轨道</translation>
    </message>
    <message>
        <source>Add text track</source>
        <translation>添加文字轨道</translation>
    </message>
    <message>
        <source>Add transition</source>
        <translation>添加转场</translation>
    </message>
    <message>
        <source>Append to track</source>
        <translation>追加到轨道</translation>
    </message>
    <message>
        <source>Change track blend mode</source>
        <translation>更改轨道混合模式</translation>
    </message>
    <message>
        <source>Change track compositing</source>
        <translation>更改轨道合成</translation>
    </message>
    <message>
        <source>Adjust fade in</source>
        <translation>调整淡入</translation>
    </message>
    <message>
        <source>Adjust fade out</source>
        <translation>调整淡出</translation>
    </message>
    <message>
        <source>Toggle track hidden</source>
        <translation>切换轨道隐藏</translation>
    </message>
    <message>
        <source>Insert into track</source>
        <translation>插入到轨道</translation>
    </message>
    <message>
        <source>Insert audio track</source>
        <translation>插入音频轨道</translation>
    </message>
    <message>
        <source>Insert video track</source>
        <translation>插入视频轨道</translation>
    </message>
    <message>
        <source>Lift from track</source>
        <translation>从轨道提升</translation>
    </message>
    <message>
        <source>Lock track</source>
        <translation>锁定轨道</translation>
    </message>
    <message>
        <source>Move clip</source>
        <translation>移动片段</translation>
    </message>
    <message>
        <source>Toggle track mute</source>
        <translation>切换轨道静音</translation>
    </message>
    <message>
        <source>Change track name</source>
        <translation>更改轨道名称</translation>
    </message>
    <message>
        <source>Overwrite onto track</source>
        <translation>覆盖到轨道</translation>
    </message>
    <message>
        <source>Remove from track</source>
        <translation>从轨道删除</translation>
    </message>
    <message>
        <source>Remove audio track</source>
        <translation>删除音频轨道</translation>
    </message>
    <message>
        <source>Remove video track</source>
        <translation>删除视频轨道</translation>
    </message>
    <message>
        <source>Remove transition</source>
        <translation>删除转场</translation>
    </message>
    <message>
        <source>Split clip</source>
        <translation>分割片段</translation>
    </message>
    <message>
        <source>Add filter clip</source>
        <translation>添加滤镜片段</translation>
    </message>
    <message>
        <source>Add text clip</source>
        <translation>添加文字片段</translation>
    </message>
    <message>
        <source>Change Transition Duration</source>
        <translation>更改转场时长</translation>
    </message>
    <message>
        <source>Transition Property Change</source>
        <translation>更改转场属性</translation>
    </message>
    <message>
        <source>Trim clip in point</source>
        <translation>修剪片段入点</translation>
    </message>
    <message>
        <source>Trim clip out point</source>
        <translation>修剪片段出点</translation>
    </message>
    <message>
        <source>Trim transition in point</source>
        <translation>修剪转场入点</translation>
    </message>
    <message>
        <source>Trim transition out point</source>
        <translation>修剪转场出点</translation>
    </message>
    <message>
        <source>Change clip properties</source>
        <translation>更改片段属性</translation>
    </message>
    <message>
        <source>The file %1 is larger than %2 MB, far more than any project.</source>
        <translation>文件 %1 大于 %2 MB，远超任何项目的大小。</translation>
    </message>
    <message>
        <source>The file %1 cannot be opened: %2</source>
        <translation>无法打开文件 %1：%2</translation>
    </message>
    <message>
        <source>The temporary file %1 cannot be opened: %2</source>
        <translation>无法打开临时文件 %1：%2</translation>
    </message>
    <message>
        <source>The file is not a MLT XML file.</source>
        <translation>该文件不是 MLT XML 文件。</translation>
    </message>
    <message>
        <source>The project nests its elements more than %1 levels deep.</source>
        <translation>项目中元素的嵌套深度超过 %1 层。</translation>
    </message>
    <message>
        <source>The element &lt;%1&gt; cannot stand inside &lt;%2&gt;.</source>
        <translation>元素 &lt;%1&gt; 不能位于 &lt;%2&gt; 之内。</translation>
    </message>
    <message>
        <source>A %1 holds more than %2 tracks, far more than any project.</source>
        <translation>%1 包含超过 %2 条轨道，远超任何项目。</translation>
    </message>
    <message>
        <source>A track must name the producer it plays.</source>
        <translation>轨道必须指明其播放的 producer。</translation>
    </message>
    <message>
        <source>The track names &quot;%1&quot;, which is no producer defined before it.</source>
        <translation>轨道引用了“%1”，但在它之前没有定义该 producer。</translation>
    </message>
    <message>
        <source>The %1 &quot;%2&quot; contains itself: a %3 inside it names it.</source>
        <translation>%1“%2”包含了自身：其内部的一个 %3 引用了它。</translation>
    </message>
    <message>
        <source>frame rate %1/%2</source>
        <translation>帧率 %1/%2</translation>
    </message>
    <message>
        <source>size %1x%2</source>
        <translation>尺寸 %1x%2</translation>
    </message>
    <message>
        <source>%1 %2/%3</source>
        <translation>%1 %2/%3</translation>
    </message>
    <message>
        <source>The video mode of the project is not valid: %1</source>
        <translation>项目的视频模式无效：%1</translation>
    </message>
    <message>
        <source>The %1 names track %2, which no tractor has.</source>
        <translation>%1 引用了轨道 %2，但没有任何 tractor 包含该轨道。</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file.</source>
        <translation>%1 是文件夹，不是文件。</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a named pipe, socket or device).</source>
        <translation>%1 不是普通文件（而是命名管道、套接字或设备）。</translation>
    </message>
    <message>
        <source>The property &quot;%1&quot; is larger than %2 KB, more than the engine can load in time.</source>
        <translation>属性“%1”大于 %2 KB，引擎无法及时加载。</translation>
    </message>
    <message>
        <source>%1 claims a picture of %2 x %3 pixels, more than can be opened.</source>
        <translation>%1 声称图片为 %2 x %3 像素，超出可打开的大小。</translation>
    </message>
    <message>
        <source>Select Clips</source>
        <translation>选择片段</translation>
    </message>
    <message>
        <source>Add Filter</source>
        <translation>添加滤镜</translation>
    </message>
    <message>
        <source>Remove Filter</source>
        <translation>移除滤镜</translation>
    </message>
    <message>
        <source>Change Filter</source>
        <translation>更改滤镜</translation>
    </message>
    <message>
        <source>Move Filter</source>
        <translation>移动滤镜</translation>
    </message>
    <message>
        <source>Add Keyframe</source>
        <translation>添加关键帧</translation>
    </message>
    <message>
        <source>Remove Keyframe</source>
        <translation>移除关键帧</translation>
    </message>
    <message>
        <source>Change Keyframe</source>
        <translation>更改关键帧</translation>
    </message>
</context>
<context>
    <name>QmlFilter</name>
    <message>
        <source>Change Keyframe Interpolation</source>
        <translation>更改关键帧插值</translation>
    </message>
    <message>
        <source>(defaults)</source>
        <translation>（默认）</translation>
    </message>
    <message>
        <source>Apply Preset</source>
        <translation>应用预设</translation>
    </message>
    <message>
        <source>Analyze %1</source>
        <translation>分析 %1</translation>
    </message>
</context>
<context>
    <name>RecentDockWidget</name>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部移除</translation>
    </message>
    <message>
        <source>Backgrounds</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Audios</source>
        <translation>音频</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜索</translation>
    </message>
</context>
<context>
    <name>RecordDialog</name>
    <message>
        <source>Record Audio</source>
        <translation>录制音频</translation>
    </message>
    <message>
        <source>Audio device:</source>
        <translation>音频设备：</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>开始录制</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation>停止录制</translation>
    </message>
    <message>
        <source>Default input</source>
        <translation>默认输入</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>WAV (*.wav)</source>
        <translation>WAV (*.wav)</translation>
    </message>
    <message>
        <source>The audio device could not be opened.</source>
        <translation>无法打开音频设备。</translation>
    </message>
    <message>
        <source>Nothing was recorded.</source>
        <translation>没有录制到任何内容。</translation>
    </message>
</context>
<context>
    <name>RectEditor</name>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Left edge, in pixels of the picture</source>
        <translation>左边缘，以画面像素计</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Top edge, in pixels of the picture</source>
        <translation>上边缘，以画面像素计</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>Width, in pixels</source>
        <translation>宽度，以像素计</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>Height, in pixels</source>
        <translation>高度，以像素计</translation>
    </message>
</context>
<context>
    <name>ScopeController</name>
    <message>
        <source>Scopes</source>
        <translation>示波器</translation>
    </message>
</context>
<context>
    <name>ScratchFolder</name>
    <message>
        <source>&quot;%1&quot; is no absolute folder</source>
        <translation>“%1”不是绝对路径的文件夹</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the root of the file system</source>
        <translation>“%1”是文件系统的根目录</translation>
    </message>
</context>
<context>
    <name>ServicePresetWidget</name>
    <message>
        <source>Preset</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Choose a saved preset to apply it</source>
        <translation>选择已保存的预设以应用</translation>
    </message>
    <message>
        <source>Save the current settings as a preset</source>
        <translation>将当前设置保存为预设</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Delete the chosen preset</source>
        <translation>删除所选预设</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>(defaults)</source>
        <translation>（默认）</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>保存预设</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>A preset named %1 already exists.
Do you want to replace it?</source>
        <translation>名为 %1 的预设已存在。
是否替换？</translation>
    </message>
    <message>
        <source>Delete Preset</source>
        <translation>删除预设</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1?</source>
        <translation>确定要删除 %1 吗？</translation>
    </message>
    <message>
        <source>The name of a preset cannot contain / or \.</source>
        <translation>预设的名称不能包含 / 或 \。</translation>
    </message>
    <message>
        <source>The name of a preset cannot begin with a dot.</source>
        <translation>预设的名称不能以点开头。</translation>
    </message>
    <message>
        <source>The name of a preset cannot contain control characters.</source>
        <translation>预设的名称不能包含控制字符。</translation>
    </message>
</context>
<context>
    <name>TemplateExport</name>
    <message>
        <source>The template folder %1 cannot be made.</source>
        <translation>无法创建模板文件夹 %1。</translation>
    </message>
    <message>
        <source>The template could not be written.</source>
        <translation>无法写入模板。</translation>
    </message>
</context>
<context>
    <name>TextViewerDialog</name>
    <message>
        <source>Save Text</source>
        <translation>保存文本</translation>
    </message>
    <message>
        <source>The text could not be saved to %1.</source>
        <translation>无法将文本保存到 %1。</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
</context>
<context>
    <name>TimelineDock</name>
    <message>
        <source>Timeline</source>
        <translation>时间线</translation>
    </message>
    <message>
        <source>This track is locked</source>
        <translation>此轨道已锁定</translation>
    </message>
    <message>
        <source>Remove from track</source>
        <translation>从轨道删除</translation>
    </message>
    <message>
        <source>Lift from track</source>
        <translation>从轨道提升</translation>
    </message>
    <message>
        <source>You cannot split a transition.</source>
        <translation>无法分割转场。</translation>
    </message>
    <message>
        <source>Append to track</source>
        <translation>追加到轨道</translation>
    </message>
    <message>
        <source>Save Template</source>
        <translation>保存模板</translation>
    </message>
    <message>
        <source>Template (*.xml)</source>
        <translation>模板 (*.xml)</translation>
    </message>
    <message>
        <source>The template could not be saved to %1.</source>
        <translation>无法将模板保存到 %1。</translation>
    </message>
</context>
<context>
    <name>TimelineHost</name>
    <message>
        <source>&lt;p&gt;The time code of the file cannot be read. Please convert it to MP4 before adding the file. &lt;/p&gt;</source>
        <translation>&lt;p&gt;无法读取该文件的时间码。请先将其转换为 MP4，然后再添加该文件。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Recommend:</source>
        <translation>推荐：</translation>
    </message>
    <message>
        <source>Fendrake Converter</source>
        <translation>Fendrake Converter</translation>
    </message>
</context>
<context>
    <name>TimelinePropertiesWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>时间线</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>1920 x 1080</source>
        <translation>1920 x 1080</translation>
    </message>
    <message>
        <source>Aspect ratio</source>
        <translation>宽高比</translation>
    </message>
    <message>
        <source>16 : 9</source>
        <translation>16 : 9</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>25 fps</source>
        <translation>25 fps</translation>
    </message>
    <message>
        <source>Scan mode</source>
        <translation>扫描模式</translation>
    </message>
    <message>
        <source>Progressive</source>
        <translation>逐行</translation>
    </message>
    <message>
        <source>Colorspace</source>
        <translation>色彩空间</translation>
    </message>
    <message>
        <source>ITU-R BT.709</source>
        <translation>ITU-R BT.709</translation>
    </message>
    <message>
        <source>%L1 fps</source>
        <translation>%L1 fps</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>隔行</translation>
    </message>
</context>
<context>
    <name>ToneProducerWidget</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Audio Tone</source>
        <translation>音频音调</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source> Hz</source>
        <translation> Hz</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>电平</translation>
    </message>
    <message>
        <source> dB</source>
        <translation> dB</translation>
    </message>
    <message>
        <source>Tone: %1Hz %2dB</source>
        <translation>音调：%1Hz %2dB</translation>
    </message>
</context>
<context>
    <name>TrackHead</name>
    <message>
        <source>Unmute</source>
        <translation>取消静音</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Unlock track</source>
        <translation>解锁轨道</translation>
    </message>
    <message>
        <source>Lock track</source>
        <translation>锁定轨道</translation>
    </message>
    <message>
        <source>Stop compositing onto the tracks below</source>
        <translation>停止合成到下方轨道</translation>
    </message>
    <message>
        <source>Composite onto the tracks below</source>
        <translation>合成到下方轨道</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>重命名...</translation>
    </message>
    <message>
        <source>Add Video Track</source>
        <translation>添加视频轨道</translation>
    </message>
    <message>
        <source>Add Audio Track</source>
        <translation>添加音频轨道</translation>
    </message>
    <message>
        <source>Insert Track</source>
        <translation>插入轨道</translation>
    </message>
    <message>
        <source>Remove Track</source>
        <translation>删除轨道</translation>
    </message>
</context>
<context>
    <name>TrackPropertiesWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Blend mode</source>
        <translation>混合模式</translation>
    </message>
    <message>
        <source>Track: %1</source>
        <translation>轨道：%1</translation>
    </message>
    <message>
        <source>Over</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>相加</translation>
    </message>
    <message>
        <source>Saturate</source>
        <translation>饱和</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>正片叠底</translation>
    </message>
    <message>
        <source>Overlay</source>
        <translation>叠加</translation>
    </message>
    <message>
        <source>Darken</source>
        <translation>变暗</translation>
    </message>
    <message>
        <source>Dodge</source>
        <translation>颜色减淡</translation>
    </message>
    <message>
        <source>Burn</source>
        <translation>颜色加深</translation>
    </message>
    <message>
        <source>Hard Light</source>
        <translation>强光</translation>
    </message>
    <message>
        <source>Soft Light</source>
        <translation>柔光</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>差值</translation>
    </message>
    <message>
        <source>Exclusion</source>
        <translation>排除</translation>
    </message>
    <message>
        <source>HSL Hue</source>
        <translation>HSL 色相</translation>
    </message>
    <message>
        <source>HSL Saturation</source>
        <translation>HSL 饱和度</translation>
    </message>
    <message>
        <source>HSL Color</source>
        <translation>HSL 颜色</translation>
    </message>
    <message>
        <source>HSL Luminosity</source>
        <translation>HSL 明度</translation>
    </message>
    <message>
        <source>Screen</source>
        <comment>blend mode</comment>
        <translation>滤色</translation>
    </message>
</context>
<context>
    <name>UnlinkedFilesDialog</name>
    <message>
        <source>Missing Files</source>
        <translation>缺失的文件</translation>
    </message>
    <message>
        <source>There are missing files in your project. Double-click each row to locate a file.</source>
        <translation>项目中有缺失的文件。双击每一行以定位文件。</translation>
    </message>
    <message>
        <source>Search in Folder...</source>
        <translation>在文件夹中搜索...</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>缺失</translation>
    </message>
    <message>
        <source>Replacement</source>
        <translation>替换文件</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Search in Folder</source>
        <translation>在文件夹中搜索</translation>
    </message>
    <message>
        <source>Found %1 of %2 missing files.</source>
        <translation>已找到 %2 个缺失文件中的 %1 个。</translation>
    </message>
</context>
<context>
    <name>ValueSlider</name>
    <message>
        <source>Back to the default (%1)</source>
        <translation>恢复默认值（%1）</translation>
    </message>
</context>
<context>
    <name>Video4LinuxWidget</name>
    <message>
        <source>Video4Linux</source>
        <translation>Video4Linux</translation>
    </message>
    <message>
        <source>Set the path to the video device file</source>
        <translation>设置视频设备文件的路径</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>Frame rate</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>帧/秒</translation>
    </message>
    <message>
        <source>TV Tuner</source>
        <translation>电视调谐器</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Set the television standard</source>
        <translation>设置电视制式</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>制式</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>声道</translation>
    </message>
    <message>
        <source>Audio Input</source>
        <translation>音频输入</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Failed to open </source>
        <translation>无法打开 </translation>
    </message>
</context>
<context>
    <name>VideoModeSettingsDialog</name>
    <message>
        <source>Video Mode:</source>
        <translation>视频模式：</translation>
    </message>
    <message>
        <source>Video Mode</source>
        <translation>视频模式</translation>
    </message>
</context>
<context>
    <name>VideoModes</name>
    <message>
        <source>Please enter a name for the video mode.</source>
        <translation>请输入视频模式的名称。</translation>
    </message>
    <message>
        <source>The name of a video mode cannot contain / or \.</source>
        <translation>视频模式的名称不能包含 / 或 \。</translation>
    </message>
    <message>
        <source>The name of a video mode cannot begin with a dot.</source>
        <translation>视频模式的名称不能以点开头。</translation>
    </message>
    <message>
        <source>The name of a video mode cannot contain control characters.</source>
        <translation>视频模式的名称不能包含控制字符。</translation>
    </message>
    <message>
        <source>This name is reserved; please choose another.</source>
        <translation>此名称已被保留，请另选一个。</translation>
    </message>
    <message>
        <source>The folder %1 could not be made.</source>
        <translation>无法创建文件夹 %1。</translation>
    </message>
</context>
<context>
    <name>VideoWaveformScopeWidget</name>
    <message>
        <source>Video Waveform</source>
        <translation>视频波形</translation>
    </message>
</context>
<context>
    <name>WebvfxProducer</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Make background transparent</source>
        <translation>使背景透明</translation>
    </message>
    <message>
        <source>Use WebVfx JavaScript extension</source>
        <translation>使用 WebVfx JavaScript 扩展</translation>
    </message>
    <message>
        <source>For Advanced Users</source>
        <translation>面向高级用户</translation>
    </message>
    <message>
        <source>If you enable this, and you do not use the WebVfx JavaScript extension, your content will not render!</source>
        <translation>如果启用此项，而内容并未使用 WebVfx JavaScript 扩展，内容将无法渲染！</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新加载</translation>
    </message>
</context>
<context>
    <name>X11grabWidget</name>
    <message>
        <source>An X11 display name of the form hostname:displaynumber.screennumber
Most users do not need to change this.</source>
        <translation>X11 显示名称，格式为 主机名:显示编号.屏幕编号
大多数用户无需更改此项。</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Center Under Mouse</source>
        <translation>以鼠标为中心</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>固定</translation>
    </message>
    <message>
        <source>Follow Mouse</source>
        <translation>跟随鼠标</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>The horizontal coordinate from the left edge when using a fixed capture region.</source>
        <translation>使用固定捕获区域时，距左边缘的水平坐标。</translation>
    </message>
    <message>
        <source>The vertical coordinate from the top edge when using a fixed capture region.</source>
        <translation>使用固定捕获区域时，距上边缘的垂直坐标。</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>像素</translation>
    </message>
    <message>
        <source>Width of the capture region</source>
        <translation>捕获区域的宽度</translation>
    </message>
    <message>
        <source>Height of the capture region</source>
        <translation>捕获区域的高度</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Show the capture region</source>
        <translation>显示捕获区域</translation>
    </message>
    <message>
        <source>Draw the mouse cursor</source>
        <translation>绘制鼠标指针</translation>
    </message>
    <message>
        <source>Audio Input</source>
        <translation>音频输入</translation>
    </message>
    <message>
        <source>Choose an audio input method to use during capture.</source>
        <translation>选择捕获时使用的音频输入方式。</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Failed to open </source>
        <translation>无法打开 </translation>
    </message>
    <message>
        <source>Screen</source>
        <comment>the screen being captured</comment>
        <translation>屏幕</translation>
    </message>
    <message>
        <source>Capture Orvanta</source>
        <translation>捕获 Orvanta</translation>
    </message>
    <message>
        <source>Use this when you are going to capture Orvanta itself.
It makes the capture run in the background, but
you will not be able to simultaneously send
the screen capture to SDI/HDMI in this mode.</source>
        <translation>在要捕获 Orvanta 本身时使用此项。
它使捕获在后台运行，但
在此模式下无法同时将
屏幕捕获发送到 SDI/HDMI。</translation>
    </message>
</context>
<context>
    <name>audioloudnessscope</name>
    <message>
        <source>Momentary</source>
        <translation>瞬时</translation>
    </message>
    <message>
        <source>Short Term</source>
        <translation>短期</translation>
    </message>
    <message>
        <source>Integrated</source>
        <translation>综合</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>Peak</source>
        <translation>峰值</translation>
    </message>
    <message>
        <source>True Peak</source>
        <translation>真峰值</translation>
    </message>
</context>
<context>
    <name>filterview</name>
    <message>
        <source>No clip selected</source>
        <translation>未选择片段</translation>
    </message>
    <message>
        <source>Video filters</source>
        <translation>视频滤镜</translation>
    </message>
    <message>
        <source>Audio filters</source>
        <translation>音频滤镜</translation>
    </message>
    <message>
        <source>Add a video filter</source>
        <translation>添加视频滤镜</translation>
    </message>
    <message>
        <source>Add an audio filter</source>
        <translation>添加音频滤镜</translation>
    </message>
    <message>
        <source>Remove the selected filter</source>
        <translation>删除所选滤镜</translation>
    </message>
    <message>
        <source>Move the selected filter up (it is applied earlier)</source>
        <translation>上移所选滤镜（更早应用）</translation>
    </message>
    <message>
        <source>Move the selected filter down (it is applied later)</source>
        <translation>下移所选滤镜（更晚应用）</translation>
    </message>
    <message>
        <source>Turn this filter off</source>
        <translation>关闭此滤镜</translation>
    </message>
    <message>
        <source>Turn this filter on</source>
        <translation>开启此滤镜</translation>
    </message>
    <message>
        <source>Select a clip on the timeline to see its filters.</source>
        <translation>在时间线上选择片段以查看其滤镜。</translation>
    </message>
    <message>
        <source>No video filters yet. Click + to add one.</source>
        <translation>尚无视频滤镜。单击 + 添加。</translation>
    </message>
    <message>
        <source>No audio filters yet. Click + to add one.</source>
        <translation>尚无音频滤镜。单击 + 添加。</translation>
    </message>
    <message>
        <source>Choose a filter in the list to change its settings.</source>
        <translation>在列表中选择滤镜以更改其设置。</translation>
    </message>
    <message>
        <source>Search filters</source>
        <translation>搜索滤镜</translation>
    </message>
    <message>
        <source>Show all filters</source>
        <translation>显示所有滤镜</translation>
    </message>
    <message>
        <source>Show only favourites</source>
        <translation>仅显示收藏</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Remove from favourites</source>
        <translation>从收藏中移除</translation>
    </message>
    <message>
        <source>Add to favourites</source>
        <translation>添加到收藏</translation>
    </message>
    <message>
        <source>No favourites yet: the star on a filter makes it one.</source>
        <translation>尚无收藏：单击滤镜上的星标即可收藏。</translation>
    </message>
    <message>
        <source>No filter matches &quot;%1&quot;.</source>
        <translation>没有与“%1”匹配的滤镜。</translation>
    </message>
    <message>
        <source>The filters of the clip you select on the timeline show here.</source>
        <translation>在时间线上选中片段后，其滤镜将显示在这里。</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Fill the screen with the Orvanta window.</source>
        <translation>让 Orvanta 窗口占满屏幕。</translation>
    </message>
    <message>
        <source>Use GPU processing.</source>
        <translation>使用 GPU 处理。</translation>
    </message>
    <message>
        <source>Execute Python file</source>
        <translation>执行 Python 文件</translation>
    </message>
    <message>
        <source>python</source>
        <translation>python</translation>
    </message>
    <message>
        <source>A file to open.</source>
        <translation>要打开的文件。</translation>
    </message>
    <message>
        <source>Loading plugins...</source>
        <translation>正在加载插件...</translation>
    </message>
</context>
<context>
    <name>meta_audio_balance</name>
    <message>
        <source>Balance</source>
        <translation>平衡</translation>
    </message>
    <message>
        <source>Left (0) to right (1); 0.5 is the centre.</source>
        <translation>从左（0）到右（1）；0.5 为居中。</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>声道</translation>
    </message>
    <message>
        <source>Which channels move: -1 balances front left against front right.</source>
        <translation>要调整的声道：-1 表示在左前与右前声道之间平衡。</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>The panner reads the balance only while this is set; leave it at 0.5.</source>
        <translation>仅当设置此项时声像器才读取平衡值；请保持为 0.5。</translation>
    </message>
</context>
<context>
    <name>meta_audio_compressor</name>
    <message>
        <source>Compressor</source>
        <translation>压缩器</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>阈值</translation>
    </message>
    <message>
        <source>Level above which the sound is compressed, as a fraction of full scale.</source>
        <translation>高于此电平的声音将被压缩，以满刻度的比例表示。</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>比率</translation>
    </message>
    <message>
        <source>How strongly loud passages are reduced.</source>
        <translation>响亮段落被压低的强度。</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>起音</translation>
    </message>
    <message>
        <source>Milliseconds before compression takes hold.</source>
        <translation>压缩开始生效前的毫秒数。</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>释放</translation>
    </message>
    <message>
        <source>Milliseconds before compression lets go.</source>
        <translation>压缩解除前的毫秒数。</translation>
    </message>
    <message>
        <source>Makeup Gain</source>
        <translation>补偿增益</translation>
    </message>
    <message>
        <source>Amplification after compression.</source>
        <translation>压缩后的放大量。</translation>
    </message>
</context>
<context>
    <name>meta_audio_echo</name>
    <message>
        <source>Echo</source>
        <translation>回声</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>延迟</translation>
    </message>
    <message>
        <source>Milliseconds between the sound and its echo.</source>
        <translation>原声与回声之间间隔的毫秒数。</translation>
    </message>
    <message>
        <source>Decay</source>
        <translation>衰减</translation>
    </message>
    <message>
        <source>Loudness of the echo against the sound.</source>
        <translation>回声相对于原声的响度。</translation>
    </message>
    <message>
        <source>Input Gain</source>
        <translation>输入增益</translation>
    </message>
    <message>
        <source>Gain of the sound going in.</source>
        <translation>输入声音的增益。</translation>
    </message>
    <message>
        <source>Output Gain</source>
        <translation>输出增益</translation>
    </message>
    <message>
        <source>Gain of the sound coming out.</source>
        <translation>输出声音的增益。</translation>
    </message>
</context>
<context>
    <name>meta_audio_equalizer</name>
    <message>
        <source>Equalizer</source>
        <translation>均衡器</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Centre of the band in hertz.</source>
        <translation>频段的中心频率，以赫兹计。</translation>
    </message>
    <message>
        <source>Width Unit</source>
        <translation>宽度单位</translation>
    </message>
    <message>
        <source>How the width is given: o for octaves, q for Q factor, h for hertz.</source>
        <translation>宽度的表示方式：o 表示倍频程，q 表示 Q 值，h 表示赫兹。</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>How wide the band is.</source>
        <translation>频段的宽度。</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Boost or cut of the band in decibels.</source>
        <translation>频段的提升或衰减量，以分贝计。</translation>
    </message>
</context>
<context>
    <name>meta_audio_gain</name>
    <message>
        <source>Gain / Volume</source>
        <translation>增益 / 音量</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>电平</translation>
    </message>
    <message>
        <source>Gain in decibels; 0 leaves the sound as it is.</source>
        <translation>以分贝计的增益；0 表示保持原声不变。</translation>
    </message>
</context>
<context>
    <name>meta_audio_highpass</name>
    <message>
        <source>High Pass</source>
        <translation>高通</translation>
    </message>
    <message>
        <source>Cutoff Frequency</source>
        <translation>截止频率</translation>
    </message>
    <message>
        <source>Sound below this many hertz is removed.</source>
        <translation>低于此频率（赫兹）的声音将被去除。</translation>
    </message>
    <message>
        <source>Poles</source>
        <translation>极点数</translation>
    </message>
    <message>
        <source>1 for a gentle slope, 2 for a steeper one.</source>
        <translation>1 为平缓斜率，2 为较陡斜率。</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Q factor of the filter near the cutoff.</source>
        <translation>滤波器在截止频率附近的 Q 值。</translation>
    </message>
</context>
<context>
    <name>meta_audio_limiter</name>
    <message>
        <source>Limiter</source>
        <translation>限制器</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>限制</translation>
    </message>
    <message>
        <source>Highest level let through, as a fraction of full scale.</source>
        <translation>允许通过的最高电平，以满刻度的比例表示。</translation>
    </message>
    <message>
        <source>Input Level</source>
        <translation>输入电平</translation>
    </message>
    <message>
        <source>Gain applied before limiting.</source>
        <translation>限制前施加的增益。</translation>
    </message>
    <message>
        <source>Output Level</source>
        <translation>输出电平</translation>
    </message>
    <message>
        <source>Gain applied after limiting.</source>
        <translation>限制后施加的增益。</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>起音</translation>
    </message>
    <message>
        <source>Milliseconds to react to a peak.</source>
        <translation>对峰值作出反应的毫秒数。</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>释放</translation>
    </message>
    <message>
        <source>Milliseconds to recover after a peak.</source>
        <translation>峰值过后恢复的毫秒数。</translation>
    </message>
    <message>
        <source>Auto Level</source>
        <translation>自动电平</translation>
    </message>
    <message>
        <source>Raises the limited sound back up to full scale.</source>
        <translation>将限制后的声音提升回满刻度。</translation>
    </message>
</context>
<context>
    <name>meta_audio_loudness</name>
    <message>
        <source>Normalize (loudness)</source>
        <translation>标准化（响度）</translation>
    </message>
    <message>
        <source>Target Loudness</source>
        <translation>目标响度</translation>
    </message>
    <message>
        <source>Programme loudness to reach, in LUFS.</source>
        <translation>要达到的节目响度，以 LUFS 计。</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>窗口</translation>
    </message>
    <message>
        <source>Seconds of sound measured at a time.</source>
        <translation>每次测量的声音时长（秒）。</translation>
    </message>
    <message>
        <source>Maximum Gain</source>
        <translation>最大增益</translation>
    </message>
    <message>
        <source>Largest boost in decibels.</source>
        <translation>最大提升量，以分贝计。</translation>
    </message>
    <message>
        <source>Minimum Gain</source>
        <translation>最小增益</translation>
    </message>
    <message>
        <source>Largest cut in decibels.</source>
        <translation>最大衰减量，以分贝计。</translation>
    </message>
</context>
<context>
    <name>meta_audio_loudness_two_pass</name>
    <message>
        <source>Loudness (two-pass)</source>
        <translation>响度（两遍）</translation>
    </message>
    <message>
        <source>Target Loudness</source>
        <translation>目标响度</translation>
    </message>
    <message>
        <source>Loudness of the whole clip after the filter, in LUFS.</source>
        <translation>经过滤镜后整个片段的响度，单位为 LUFS。</translation>
    </message>
</context>
<context>
    <name>meta_audio_lowpass</name>
    <message>
        <source>Low Pass</source>
        <translation>低通</translation>
    </message>
    <message>
        <source>Cutoff Frequency</source>
        <translation>截止频率</translation>
    </message>
    <message>
        <source>Sound above this many hertz is removed.</source>
        <translation>高于此频率（赫兹）的声音将被去除。</translation>
    </message>
    <message>
        <source>Poles</source>
        <translation>极点数</translation>
    </message>
    <message>
        <source>1 for a gentle slope, 2 for a steeper one.</source>
        <translation>1 为平缓斜率，2 为较陡斜率。</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Q factor of the filter near the cutoff.</source>
        <translation>滤波器在截止频率附近的 Q 值。</translation>
    </message>
</context>
<context>
    <name>meta_audio_mono</name>
    <message>
        <source>Mono</source>
        <translation>单声道</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>声道数</translation>
    </message>
    <message>
        <source>Number of channels that carry the mixed-down sound.</source>
        <translation>承载缩混后声音的声道数。</translation>
    </message>
</context>
<context>
    <name>meta_audio_mute</name>
    <message>
        <source>Mute</source>
        <translation>静音</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Remaining volume; 0 silences the clip.</source>
        <translation>保留的音量；0 使片段静音。</translation>
    </message>
</context>
<context>
    <name>meta_audio_noise_gate</name>
    <message>
        <source>Noise Gate</source>
        <translation>噪声门</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>阈值</translation>
    </message>
    <message>
        <source>Level below which the sound is silenced, as a fraction of full scale.</source>
        <translation>低于此电平的声音将被静音，以满刻度的比例表示。</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>范围</translation>
    </message>
    <message>
        <source>How far quiet passages are reduced.</source>
        <translation>安静段落被压低的幅度。</translation>
    </message>
    <message>
        <source>Ratio</source>
        <translation>比率</translation>
    </message>
    <message>
        <source>How strongly quiet passages are reduced.</source>
        <translation>安静段落被压低的强度。</translation>
    </message>
    <message>
        <source>Attack</source>
        <translation>起音</translation>
    </message>
    <message>
        <source>Milliseconds for the gate to open.</source>
        <translation>噪声门打开所需的毫秒数。</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>释放</translation>
    </message>
    <message>
        <source>Milliseconds for the gate to close.</source>
        <translation>噪声门关闭所需的毫秒数。</translation>
    </message>
</context>
<context>
    <name>meta_audio_swap_channels</name>
    <message>
        <source>Swap Channels</source>
        <translation>交换声道</translation>
    </message>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>The first channel of the pair, 0 being left.</source>
        <translation>这对声道中的第一个，0 为左声道。</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>The second channel of the pair, 1 being right.</source>
        <translation>这对声道中的第二个，1 为右声道。</translation>
    </message>
</context>
<context>
    <name>meta_blur</name>
    <message>
        <source>Blur</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>Horizontal Radius</source>
        <translation>水平半径</translation>
    </message>
    <message>
        <source>How far the blur spreads sideways.</source>
        <translation>模糊在水平方向上的扩散范围。</translation>
    </message>
    <message>
        <source>Vertical Radius</source>
        <translation>垂直半径</translation>
    </message>
    <message>
        <source>How far the blur spreads up and down.</source>
        <translation>模糊在垂直方向上的扩散范围。</translation>
    </message>
</context>
<context>
    <name>meta_brightness</name>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>级别</translation>
    </message>
    <message>
        <source>Multiplies the brightness; 1 leaves the picture as it is.</source>
        <translation>亮度倍数；1 表示保持画面不变。</translation>
    </message>
</context>
<context>
    <name>meta_chroma_key</name>
    <message>
        <source>Chroma Key</source>
        <translation>色度键</translation>
    </message>
    <message>
        <source>Key Color</source>
        <translation>键控颜色</translation>
    </message>
    <message>
        <source>The colour made transparent.</source>
        <translation>要变为透明的颜色。</translation>
    </message>
    <message>
        <source>Variance</source>
        <translation>容差</translation>
    </message>
    <message>
        <source>How far a colour may differ from the key and still become transparent.</source>
        <translation>颜色与键控颜色相差多少仍会变为透明。</translation>
    </message>
</context>
<context>
    <name>meta_color_grading</name>
    <message>
        <source>Color Grading</source>
        <translation>调色</translation>
    </message>
    <message>
        <source>Lift Red</source>
        <translation>提升红色</translation>
    </message>
    <message>
        <source>Adjusts the red in the shadows.</source>
        <translation>调整阴影中的红色。</translation>
    </message>
    <message>
        <source>Lift Green</source>
        <translation>提升绿色</translation>
    </message>
    <message>
        <source>Adjusts the green in the shadows.</source>
        <translation>调整阴影中的绿色。</translation>
    </message>
    <message>
        <source>Lift Blue</source>
        <translation>提升蓝色</translation>
    </message>
    <message>
        <source>Adjusts the blue in the shadows.</source>
        <translation>调整阴影中的蓝色。</translation>
    </message>
    <message>
        <source>Gamma Red</source>
        <translation>伽马红色</translation>
    </message>
    <message>
        <source>Adjusts the red in the midtones.</source>
        <translation>调整中间调中的红色。</translation>
    </message>
    <message>
        <source>Gamma Green</source>
        <translation>伽马绿色</translation>
    </message>
    <message>
        <source>Adjusts the green in the midtones.</source>
        <translation>调整中间调中的绿色。</translation>
    </message>
    <message>
        <source>Gamma Blue</source>
        <translation>伽马蓝色</translation>
    </message>
    <message>
        <source>Adjusts the blue in the midtones.</source>
        <translation>调整中间调中的蓝色。</translation>
    </message>
    <message>
        <source>Gain Red</source>
        <translation>增益红色</translation>
    </message>
    <message>
        <source>Adjusts the red in the highlights.</source>
        <translation>调整高光中的红色。</translation>
    </message>
    <message>
        <source>Gain Green</source>
        <translation>增益绿色</translation>
    </message>
    <message>
        <source>Adjusts the green in the highlights.</source>
        <translation>调整高光中的绿色。</translation>
    </message>
    <message>
        <source>Gain Blue</source>
        <translation>增益蓝色</translation>
    </message>
    <message>
        <source>Adjusts the blue in the highlights.</source>
        <translation>调整高光中的蓝色。</translation>
    </message>
</context>
<context>
    <name>meta_contrast</name>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Spread between dark and light; 0.5 leaves the picture as it is.</source>
        <translation>明暗之间的差距；0.5 表示保持画面不变。</translation>
    </message>
</context>
<context>
    <name>meta_crop</name>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>顶部</translation>
    </message>
    <message>
        <source>Pixels removed from the top edge.</source>
        <translation>从上边缘裁去的像素数。</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>底部</translation>
    </message>
    <message>
        <source>Pixels removed from the bottom edge.</source>
        <translation>从下边缘裁去的像素数。</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Pixels removed from the left edge.</source>
        <translation>从左边缘裁去的像素数。</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Pixels removed from the right edge.</source>
        <translation>从右边缘裁去的像素数。</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Crops evenly around the centre to fit the project&apos;s aspect ratio.</source>
        <translation>围绕中心均匀裁剪，以适应项目的宽高比。</translation>
    </message>
</context>
<context>
    <name>meta_fade_in_audio</name>
    <message>
        <source>Fade In Audio</source>
        <translation>音频淡入</translation>
    </message>
    <message>
        <source>Start Gain</source>
        <translation>起始增益</translation>
    </message>
    <message>
        <source>The volume at the fade&apos;s first frame, as a factor.</source>
        <translation>渐变第一帧的音量，以倍数表示。</translation>
    </message>
    <message>
        <source>End Gain</source>
        <translation>结束增益</translation>
    </message>
    <message>
        <source>The volume at the fade&apos;s last frame; the sound rises from silence to full.</source>
        <translation>渐变最后一帧的音量；声音从静音升至最大。</translation>
    </message>
</context>
<context>
    <name>meta_fade_in_video</name>
    <message>
        <source>Fade In Video</source>
        <translation>视频淡入</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>级别</translation>
    </message>
    <message>
        <source>How bright the picture is; the fade rises from 0 (black) to 1.</source>
        <translation>画面的亮度；淡入时从 0（黑色）升至 1。</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Opacity during the fade; -1 follows the level, so the picture fades to transparent.</source>
        <translation>渐变期间的不透明度；-1 表示跟随级别，使画面渐变为透明。</translation>
    </message>
</context>
<context>
    <name>meta_fade_out_audio</name>
    <message>
        <source>Fade Out Audio</source>
        <translation>音频淡出</translation>
    </message>
    <message>
        <source>Start Gain</source>
        <translation>起始增益</translation>
    </message>
    <message>
        <source>The volume at the fade&apos;s first frame, as a factor.</source>
        <translation>渐变第一帧的音量，以倍数表示。</translation>
    </message>
    <message>
        <source>End Gain</source>
        <translation>结束增益</translation>
    </message>
    <message>
        <source>The volume at the fade&apos;s last frame; the sound falls from full to silence.</source>
        <translation>渐变最后一帧的音量；声音从最大降至静音。</translation>
    </message>
</context>
<context>
    <name>meta_fade_out_video</name>
    <message>
        <source>Fade Out Video</source>
        <translation>视频淡出</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>级别</translation>
    </message>
    <message>
        <source>How bright the picture is; the fade falls from 1 to 0 (black).</source>
        <translation>画面的亮度；淡出时从 1 降至 0（黑色）。</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>Opacity during the fade; -1 follows the level, so the picture fades to transparent.</source>
        <translation>渐变期间的不透明度；-1 表示跟随级别，使画面渐变为透明。</translation>
    </message>
</context>
<context>
    <name>meta_glow</name>
    <message>
        <source>Glow</source>
        <translation>辉光</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>模糊</translation>
    </message>
    <message>
        <source>How far the glow spreads around bright areas.</source>
        <translation>辉光在明亮区域周围的扩散范围。</translation>
    </message>
</context>
<context>
    <name>meta_grayscale</name>
    <message>
        <source>Grayscale</source>
        <translation>灰度</translation>
    </message>
</context>
<context>
    <name>meta_invert</name>
    <message>
        <source>Invert Colors</source>
        <translation>反色</translation>
    </message>
</context>
<context>
    <name>meta_mirror</name>
    <message>
        <source>Mirror</source>
        <translation>镜像</translation>
    </message>
    <message>
        <source>Mirror Type</source>
        <translation>镜像类型</translation>
    </message>
    <message>
        <source>Which half is mirrored: horizontal, vertical, diagonal, xdiagonal, flip or flop.</source>
        <translation>镜像哪一半：horizontal、vertical、diagonal、xdiagonal、flip 或 flop。</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>Mirrors the other half instead.</source>
        <translation>改为镜像另一半。</translation>
    </message>
</context>
<context>
    <name>meta_old_film_grain</name>
    <message>
        <source>Old Film-Grain</source>
        <translation>老电影颗粒</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>噪点</translation>
    </message>
    <message>
        <source>Amount of grain.</source>
        <translation>颗粒的数量。</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Contrast of the grainy picture, in percent.</source>
        <translation>颗粒画面的对比度，以百分比计。</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Brightness of the grainy picture, in percent.</source>
        <translation>颗粒画面的亮度，以百分比计。</translation>
    </message>
</context>
<context>
    <name>meta_opacity</name>
    <message>
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message>
        <source>How opaque the picture is over the tracks below; 0 is invisible.</source>
        <translation>画面叠加在下方轨道上的不透明程度；0 为不可见。</translation>
    </message>
</context>
<context>
    <name>meta_reduce_noise</name>
    <message>
        <source>Reduce Noise</source>
        <translation>降噪</translation>
    </message>
    <message>
        <source>Spatial Luma</source>
        <translation>空间亮度</translation>
    </message>
    <message>
        <source>Smoothing of brightness noise within a frame.</source>
        <translation>对帧内亮度噪点的平滑程度。</translation>
    </message>
    <message>
        <source>Spatial Chroma</source>
        <translation>空间色度</translation>
    </message>
    <message>
        <source>Smoothing of colour noise within a frame.</source>
        <translation>对帧内色彩噪点的平滑程度。</translation>
    </message>
    <message>
        <source>Temporal Luma</source>
        <translation>时间亮度</translation>
    </message>
    <message>
        <source>Smoothing of brightness noise across frames.</source>
        <translation>对帧间亮度噪点的平滑程度。</translation>
    </message>
    <message>
        <source>Temporal Chroma</source>
        <translation>时间色度</translation>
    </message>
    <message>
        <source>Smoothing of colour noise across frames.</source>
        <translation>对帧间色彩噪点的平滑程度。</translation>
    </message>
</context>
<context>
    <name>meta_rotate</name>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Turns the picture by this many degrees.</source>
        <translation>将画面旋转的角度（度）。</translation>
    </message>
    <message>
        <source>Horizontal Scale</source>
        <translation>水平缩放</translation>
    </message>
    <message>
        <source>Zoom factor across; 1 keeps the original width.</source>
        <translation>水平缩放系数；1 保持原始宽度。</translation>
    </message>
    <message>
        <source>Vertical Scale</source>
        <translation>垂直缩放</translation>
    </message>
    <message>
        <source>Zoom factor up and down; 1 keeps the original height.</source>
        <translation>垂直缩放系数；1 保持原始高度。</translation>
    </message>
    <message>
        <source>Scale As Zoom</source>
        <translation>按缩放倍数计算</translation>
    </message>
    <message>
        <source>Reads the scales as zoom factors, so 2 doubles the size and animates evenly.</source>
        <translation>将缩放值视为缩放倍数，2 表示尺寸加倍，动画变化也更均匀。</translation>
    </message>
    <message>
        <source>Horizontal Offset</source>
        <translation>水平偏移</translation>
    </message>
    <message>
        <source>Moves the picture sideways by this many pixels.</source>
        <translation>将画面水平移动的像素数。</translation>
    </message>
    <message>
        <source>Vertical Offset</source>
        <translation>垂直偏移</translation>
    </message>
    <message>
        <source>Moves the picture up or down by this many pixels.</source>
        <translation>将画面上下移动的像素数。</translation>
    </message>
</context>
<context>
    <name>meta_saturation</name>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Colour intensity; 0 is grey, 0.125 leaves the picture as it is.</source>
        <translation>色彩强度；0 为灰色，0.125 表示保持画面不变。</translation>
    </message>
</context>
<context>
    <name>meta_sepia</name>
    <message>
        <source>Sepia Tone</source>
        <translation>棕褐色调</translation>
    </message>
    <message>
        <source>Yellow-Blue</source>
        <translation>黄-蓝</translation>
    </message>
    <message>
        <source>The blue to yellow part of the tint.</source>
        <translation>色调中从蓝到黄的分量。</translation>
    </message>
    <message>
        <source>Cyan-Red</source>
        <translation>青-红</translation>
    </message>
    <message>
        <source>The cyan to red part of the tint.</source>
        <translation>色调中从青到红的分量。</translation>
    </message>
</context>
<context>
    <name>meta_sharpen</name>
    <message>
        <source>Sharpen</source>
        <translation>锐化</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Strength of the sharpening; 0.3 leaves the picture as it is.</source>
        <translation>锐化强度；0.3 表示保持画面不变。</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Size of the detail that is sharpened.</source>
        <translation>被锐化细节的大小。</translation>
    </message>
</context>
<context>
    <name>meta_size_position</name>
    <message>
        <source>Size and Position</source>
        <translation>大小和位置</translation>
    </message>
    <message>
        <source>Position and Size</source>
        <translation>位置和大小</translation>
    </message>
    <message>
        <source>Where the picture lies in the frame and how large it is.</source>
        <translation>画面在帧中的位置及其大小。</translation>
    </message>
    <message>
        <source>Keep Aspect Ratio</source>
        <translation>保持宽高比</translation>
    </message>
    <message>
        <source>Scales the picture to fill the rectangle while keeping its shape.</source>
        <translation>缩放画面以填充矩形，同时保持其比例。</translation>
    </message>
    <message>
        <source>Distort</source>
        <translation>变形</translation>
    </message>
    <message>
        <source>Stretches the picture to the exact rectangle, ignoring its shape.</source>
        <translation>将画面拉伸至与矩形完全一致，忽略其比例。</translation>
    </message>
</context>
<context>
    <name>meta_stabilize</name>
    <message>
        <source>Stabilize</source>
        <translation>稳定</translation>
    </message>
    <message>
        <source>Shakiness</source>
        <translation>抖动程度</translation>
    </message>
    <message>
        <source>How shaky the footage is; 1 is little, 10 is a lot.</source>
        <translation>素材的抖动程度；1 为轻微，10 为剧烈。</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>精确度</translation>
    </message>
    <message>
        <source>Precision of the motion search; higher is slower.</source>
        <translation>运动搜索的精度；越高越慢。</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>平滑度</translation>
    </message>
    <message>
        <source>Frames used to smooth the camera path.</source>
        <translation>用于平滑摄像机路径的帧数。</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Extra zoom in percent to hide the moving borders.</source>
        <translation>用于隐藏移动边框的额外放大百分比。</translation>
    </message>
    <message>
        <source>Black Borders</source>
        <translation>黑边</translation>
    </message>
    <message>
        <source>Fills the uncovered borders with black instead of the previous frame&apos;s pixels.</source>
        <translation>用黑色而不是上一帧的像素填充露出的边框。</translation>
    </message>
</context>
<context>
    <name>meta_stabilize_two_pass</name>
    <message>
        <source>Stabilize (two-pass)</source>
        <translation>稳定（两遍）</translation>
    </message>
    <message>
        <source>Shakiness</source>
        <translation>抖动程度</translation>
    </message>
    <message>
        <source>How shaky the footage is; 1 is little, 10 is a lot. Used by the next analysis.</source>
        <translation>素材的抖动程度；1 为轻微，10 为剧烈。用于下一次分析。</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>精确度</translation>
    </message>
    <message>
        <source>Precision of the motion search; higher is slower. Used by the next analysis.</source>
        <translation>运动搜索的精度；越高越慢。用于下一次分析。</translation>
    </message>
    <message>
        <source>Smoothing</source>
        <translation>平滑度</translation>
    </message>
    <message>
        <source>Frames before and after each frame that the steadied camera path averages.</source>
        <translation>稳定后的镜头路径对每帧前后取平均的帧数。</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Extra zoom in percent to hide the moving borders.</source>
        <translation>用于隐藏移动边框的额外放大百分比。</translation>
    </message>
    <message>
        <source>Black Borders</source>
        <translation>黑边</translation>
    </message>
    <message>
        <source>Fills the uncovered borders with black instead of the previous frame&apos;s pixels.</source>
        <translation>用黑色而不是上一帧的像素填充露出的边框。</translation>
    </message>
</context>
<context>
    <name>meta_text</name>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>The words shown; keywords such as #timecode# are replaced while playing.</source>
        <translation>显示的文字；播放时会替换 #timecode# 等关键字。</translation>
    </message>
    <message>
        <source>Position and Size</source>
        <translation>位置和大小</translation>
    </message>
    <message>
        <source>The box the text is placed in.</source>
        <translation>放置文字的框。</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>The font family.</source>
        <translation>字体系列。</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>The font size in pixels.</source>
        <translation>字号，以像素计。</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>粗细</translation>
    </message>
    <message>
        <source>Stroke thickness; 400 is regular, 700 bold.</source>
        <translation>笔画粗细；400 为常规，700 为粗体。</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>样式</translation>
    </message>
    <message>
        <source>Upright (normal) or slanted (italic) letters.</source>
        <translation>正体（常规）或倾斜（斜体）字形。</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>文字颜色</translation>
    </message>
    <message>
        <source>The colour of the letters.</source>
        <translation>文字的颜色。</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>背景颜色</translation>
    </message>
    <message>
        <source>The colour of the box behind the text; transparent by default.</source>
        <translation>文字后方框的颜色；默认为透明。</translation>
    </message>
    <message>
        <source>Outline Color</source>
        <translation>轮廓颜色</translation>
    </message>
    <message>
        <source>The colour of the letters&apos; outline.</source>
        <translation>文字轮廓的颜色。</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>轮廓</translation>
    </message>
    <message>
        <source>Outline thickness in pixels; 0 draws none.</source>
        <translation>轮廓粗细，以像素计；0 表示不绘制。</translation>
    </message>
    <message>
        <source>Padding</source>
        <translation>内边距</translation>
    </message>
    <message>
        <source>Space in pixels between the text and its background edge.</source>
        <translation>文字与背景边缘之间的间距，以像素计。</translation>
    </message>
    <message>
        <source>Horizontal Alignment</source>
        <translation>水平对齐</translation>
    </message>
    <message>
        <source>Left, center or right within the box.</source>
        <translation>在框内左对齐、居中或右对齐。</translation>
    </message>
    <message>
        <source>Vertical Alignment</source>
        <translation>垂直对齐</translation>
    </message>
    <message>
        <source>Top, middle or bottom within the box.</source>
        <translation>在框内顶部、中部或底部对齐。</translation>
    </message>
</context>
<context>
    <name>meta_vignette</name>
    <message>
        <source>Vignette</source>
        <translation>暗角</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>半径</translation>
    </message>
    <message>
        <source>Size of the bright centre.</source>
        <translation>明亮中心区域的大小。</translation>
    </message>
    <message>
        <source>Feathering</source>
        <translation>羽化</translation>
    </message>
    <message>
        <source>How softly the edge darkens.</source>
        <translation>边缘变暗的柔和程度。</translation>
    </message>
    <message>
        <source>Center X</source>
        <translation>中心 X</translation>
    </message>
    <message>
        <source>Horizontal position of the centre.</source>
        <translation>中心的水平位置。</translation>
    </message>
    <message>
        <source>Center Y</source>
        <translation>中心 Y</translation>
    </message>
    <message>
        <source>Vertical position of the centre.</source>
        <translation>中心的垂直位置。</translation>
    </message>
    <message>
        <source>Edge Opacity</source>
        <translation>边缘不透明度</translation>
    </message>
    <message>
        <source>How much of the picture stays visible at the edges.</source>
        <translation>边缘处画面保持可见的程度。</translation>
    </message>
    <message>
        <source>Cosine Falloff</source>
        <translation>余弦衰减</translation>
    </message>
    <message>
        <source>Darkens towards the edges along a cosine curve instead of a straight line.</source>
        <translation>沿余弦曲线而非直线向边缘变暗。</translation>
    </message>
</context>
<context>
    <name>meta_wave</name>
    <message>
        <source>Wave</source>
        <translation>波浪</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>振幅</translation>
    </message>
    <message>
        <source>How far the picture sways.</source>
        <translation>画面摆动的幅度。</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>How fast the waves move.</source>
        <translation>波浪移动的速度。</translation>
    </message>
    <message>
        <source>Deform Horizontally</source>
        <translation>水平变形</translation>
    </message>
    <message>
        <source>Waves the picture sideways.</source>
        <translation>使画面水平波动。</translation>
    </message>
    <message>
        <source>Deform Vertically</source>
        <translation>垂直变形</translation>
    </message>
    <message>
        <source>Waves the picture up and down.</source>
        <translation>使画面上下波动。</translation>
    </message>
</context>
<context>
    <name>meta_white_balance</name>
    <message>
        <source>White Balance</source>
        <translation>白平衡</translation>
    </message>
    <message>
        <source>Neutral Color</source>
        <translation>中性色</translation>
    </message>
    <message>
        <source>Pick a colour in the picture that should look grey.</source>
        <translation>在画面中拾取一个应呈现为灰色的颜色。</translation>
    </message>
    <message>
        <source>Color Temperature</source>
        <translation>色温</translation>
    </message>
    <message>
        <source>Output colour temperature; 0.433333 is daylight (6500 K).</source>
        <translation>输出色温；0.433333 为日光（6500 K）。</translation>
    </message>
</context>
<context>
    <name>timeline</name>
    <message>
        <source>Snap</source>
        <translation>吸附</translation>
    </message>
    <message>
        <source>Snap clips and edges to other clips and the playhead</source>
        <translation>将片段和边缘吸附到其他片段和播放头</translation>
    </message>
    <message>
        <source>Ripple</source>
        <translation>波纹</translation>
    </message>
    <message>
        <source>Trims and drops move the clips after them</source>
        <translation>修剪和放置时移动其后的片段</translation>
    </message>
    <message>
        <source>Zoom out (-)</source>
        <translation>缩小 (-)</translation>
    </message>
    <message>
        <source>Zoom in (+)</source>
        <translation>放大 (+)</translation>
    </message>
    <message>
        <source>Fit</source>
        <translation>适应</translation>
    </message>
    <message>
        <source>Zoom to fit the timeline</source>
        <translation>缩放以适应时间线</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>分割</translation>
    </message>
    <message>
        <source>Split the clip at the playhead</source>
        <translation>在播放头处分割片段</translation>
    </message>
    <message>
        <source>Lift</source>
        <translation>提升</translation>
    </message>
    <message>
        <source>Lift the selected clip, leaving a gap</source>
        <translation>提升所选片段，保留空隙</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Remove the selected clip, closing the gap</source>
        <translation>删除所选片段并闭合空隙</translation>
    </message>
    <message>
        <source>Remove Transition</source>
        <translation>删除转场</translation>
    </message>
    <message>
        <source>Split At Playhead</source>
        <translation>在播放头处分割</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Export As Template...</source>
        <translation>导出为模板...</translation>
    </message>
    <message>
        <source>Add Filter</source>
        <translation>添加滤镜</translation>
    </message>
    <message>
        <source>Size and Position</source>
        <translation>大小和位置</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁剪</translation>
    </message>
    <message>
        <source>Fade In Video</source>
        <translation>视频淡入</translation>
    </message>
    <message>
        <source>Fade Out Video</source>
        <translation>视频淡出</translation>
    </message>
    <message>
        <source>Fade In Audio</source>
        <translation>音频淡入</translation>
    </message>
    <message>
        <source>Fade Out Audio</source>
        <translation>音频淡出</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>音量</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>属性</translation>
    </message>
</context>
<context>
    <name>ui</name>
    <message>
        <source>Left / Right</source>
        <translation>左 / 右</translation>
    </message>
    <message>
        <source>Front left and right</source>
        <translation>左前和右前</translation>
    </message>
    <message>
        <source>Rear left and right</source>
        <translation>左后和右后</translation>
    </message>
    <message>
        <source>Front and rear, left side</source>
        <translation>左侧前后</translation>
    </message>
    <message>
        <source>Front and rear, right side</source>
        <translation>右侧前后</translation>
    </message>
    <message>
        <source>Channel 1 alone</source>
        <translation>仅声道 1</translation>
    </message>
    <message>
        <source>Channel 2 alone</source>
        <translation>仅声道 2</translation>
    </message>
    <message>
        <source>Channel 3 alone</source>
        <translation>仅声道 3</translation>
    </message>
    <message>
        <source>Channel 4 alone</source>
        <translation>仅声道 4</translation>
    </message>
    <message>
        <source>Channel 5 alone</source>
        <translation>仅声道 5</translation>
    </message>
    <message>
        <source>Channel 6 alone</source>
        <translation>仅声道 6</translation>
    </message>
    <message>
        <source>Octaves</source>
        <translation>倍频程</translation>
    </message>
    <message>
        <source>Q factor</source>
        <translation>Q 值</translation>
    </message>
    <message>
        <source>Hertz</source>
        <translation>赫兹</translation>
    </message>
    <message>
        <source>Slope</source>
        <translation>斜率</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>中</translation>
    </message>
    <message>
        <source>LFE</source>
        <translation>LFE</translation>
    </message>
    <message>
        <source>Rear left</source>
        <translation>左后</translation>
    </message>
    <message>
        <source>Rear right</source>
        <translation>右后</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Shadows (lift)</source>
        <translation>阴影（提升）</translation>
    </message>
    <message>
        <source>Middle tones (gamma)</source>
        <translation>中间调（伽马）</translation>
    </message>
    <message>
        <source>Highlights (gain)</source>
        <translation>高光（增益）</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝</translation>
    </message>
    <message>
        <source>Volume at the start</source>
        <translation>起始音量</translation>
    </message>
    <message>
        <source>Volume at the end</source>
        <translation>结束音量</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>渐变</translation>
    </message>
    <message>
        <source>Through black keeps the picture opaque; to transparent lets the tracks below show.</source>
        <translation>“经过黑场”使画面保持不透明；“渐变为透明”会露出下方轨道。</translation>
    </message>
    <message>
        <source>Through black</source>
        <translation>经过黑场</translation>
    </message>
    <message>
        <source>To transparent</source>
        <translation>渐变为透明</translation>
    </message>
    <message>
        <source>Left onto right</source>
        <translation>左侧镜像到右侧</translation>
    </message>
    <message>
        <source>Top onto bottom</source>
        <translation>上方镜像到下方</translation>
    </message>
    <message>
        <source>Diagonal</source>
        <translation>对角</translation>
    </message>
    <message>
        <source>Other diagonal</source>
        <translation>另一对角</translation>
    </message>
    <message>
        <source>Flip (upside down)</source>
        <translation>垂直翻转（上下颠倒）</translation>
    </message>
    <message>
        <source>Flop (left to right)</source>
        <translation>水平翻转（左右颠倒）</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>偏移</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>%1 (missing)</source>
        <translation>%1（缺失）</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>框</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Outline</source>
        <translation>轮廓</translation>
    </message>
    <message>
        <source>Outline Width</source>
        <translation>轮廓宽度</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Colours</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>顶部</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>中部</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>底部</translation>
    </message>
    <message>
        <source>Analyzed: the clip plays at the target loudness.</source>
        <translation>已分析：片段以目标响度播放。</translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation>分析</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>Analyzed: the clip plays steadied. Analyze again after changing Shakiness or Accuracy.</source>
        <translation>已分析：片段播放时已稳定。更改抖动程度或精确度后请重新分析。</translation>
    </message>
</context>
</TS>
