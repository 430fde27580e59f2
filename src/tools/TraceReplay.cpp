/*
 * Turns a trace file into a single HTML page that replays it in a browser. The trace is first
 * parsed only to check it; then its raw lines are joined into one JSON array, and the markers in a
 * page template are replaced by the palette's colours and finally by that array. In the browser,
 * the script sorts the records into scenes, samples and events, and redraws the whole map for
 * whatever time the slider, a clicked event or playback gives. The records must go in last, so
 * that marker-like text inside a trace is never taken for a colour marker.
 */
#include "tools/TraceReplay.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/TraceFile.hpp"
#include "tools/TracePicture.hpp"

namespace tools {

namespace {

// Converts colour parts from 0..1 to a CSS colour. Adding 0.5 before the cast rounds to the
// nearest integer instead of cutting down: the background's 0.11 gives 28.05, then 28.55, so 28,
// and the whole colour becomes "rgb(28,28,33)".
std::string rgb(const float c[3]) {
  // For parts in 0..1 the longest text is "rgb(255,255,255)", 16 characters and the terminator, so
  // 32 bytes leave room.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "rgb(%d,%d,%d)", static_cast<int>(c[0] * 255 + 0.5f),
                static_cast<int>(c[1] * 255 + 0.5f), static_cast<int>(c[2] * 255 + 0.5f));
  return buffer;
}

// A sample record without "drops", "interactables" or "panels" takes them from the sample before
// it, so the records must stay in file order. sampleAt rounds its midpoint up, or the search would
// loop forever once lo and hi are neighbours: for times 0, 1, 2 and t = 1.5 it tries 1, then 2,
// and ends on 1. fit covers the samples from the scene's start up to t, so the scale can change
// during playback. Enemy colours are literals in the script, not palette markers, so they must be
// edited here.
const char* kPage = R"PAGE(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>veldrun replay</title>
<style>
body{margin:0;background:#111;color:#ddd;font:13px sans-serif;display:flex;flex-direction:column;height:100vh}
#bar{display:flex;gap:8px;align-items:center;padding:6px 10px;background:#1b1b1f}
#time{flex:1}
#main{display:flex;flex:1;min-height:0}
#map{width:800px;height:800px;flex:none}
#side{flex:1;display:flex;flex-direction:column;min-width:0;padding:8px}
#head{font-size:15px;margin-bottom:6px}
.panel{background:#292e38;margin:3px 0;padding:3px 6px;white-space:pre-wrap}
#events{overflow:auto;flex:1;margin:8px 0 0;padding-left:18px}
#events li{cursor:pointer;color:@TRAIL@}
#events li.past{color:#777}
text{font:11px sans-serif}
</style></head><body>
<div id="bar"><button id="play">play</button>
<select id="speed"><option value="0.5">0.5x</option><option value="1" selected>1x</option><option value="2">2x</option><option value="5">5x</option><option value="20">20x</option></select>
<input id="time" type="range" min="0" step="0.01" value="0"><span id="clock">0.00 s</span></div>
<div id="main"><svg id="map" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 800 800"></svg>
<div id="side"><div id="head"></div><div id="panels"></div><ol id="events"></ol></div></div>
<script id="trace" type="application/json">@TRACE@</script>
<script>
"use strict";
const C={floor:"@FLOOR@",bg:"@BG@",nav:"@NAV@",solid:"@SOLID@",trigger:"@TRIGGER@",player:"@PLAYER@",trail:"@TRAIL@",pointer:"@POINTER@",drop:"@DROP@",inter:"@INTER@"};
function enemyColour(s){if(s==="IDLE"||s==="PATROL")return "rgb(242,140,140)";if(s==="DEAD"||s==="DEACTIVATED"||s==="INACTIVE")return "rgb(115,51,51)";if(s==="ATTACK"||s==="SHOOT"||s==="MELEE_ATTACK")return "rgb(217,0,166)";return "rgb(255,38,38)";}
const records=JSON.parse(document.getElementById("trace").textContent);
const scenes=[],samples=[],events=[];
function pts(a){const r=[];for(let i=0;i+1<a.length;i+=2)r.push([a[i],a[i+1]]);return r;}
function actors(a){return a.map(x=>({id:x[0],kind:x[1],state:x[2],x:x[3],z:x[4],heading:x[5],path:pts(x[6])}));}
for(const r of records){
 if(r.type==="scene")scenes.push({time:r.time,name:r.name,floors:r.floors,solids:r.solids,triggers:r.triggers,nav:pts(r.nav)});
 else if(r.type==="sample"){const b=samples.length?samples[samples.length-1]:{drops:[],inter:[],panels:[]};samples.push({time:r.time,frame:r.frame,state:r.state,x:r.player[0],z:r.player[2],heading:r.player[3],health:r.player[4],pointer:r.pointer,enemies:actors(r.enemies),drops:"drops" in r?actors(r.drops):b.drops,inter:"interactables" in r?actors(r.interactables):b.inter,panels:"panels" in r?r.panels:b.panels});}
 else if(r.type==="event")events.push(r);
}
const end=samples.length?samples[samples.length-1].time:0;
const slider=document.getElementById("time");slider.max=end;
function sampleAt(t){if(!samples.length)return null;let lo=0,hi=samples.length-1;if(t<samples[0].time)return samples[0];while(lo<hi){const m=(lo+hi+1)>>1;if(samples[m].time<=t)lo=m;else hi=m-1;}return samples[lo];}
function sceneAt(t){let f=scenes.length?scenes[0]:null;for(const s of scenes)if(s.time<=t)f=s;return f;}
function fit(scene,from,to){let x0=1e30,x1=-1e30,z0=1e30,z1=-1e30;const ex=(x,z)=>{x0=Math.min(x0,x);x1=Math.max(x1,x);z0=Math.min(z0,z);z1=Math.max(z1,z);};
 if(scene){for(const s of scene.floors.concat(scene.solids,scene.triggers)){const r=s[0]==="c"?s[4]:Math.hypot(s[4],s[5]);ex(s[2]-r,s[3]-r);ex(s[2]+r,s[3]+r);}for(const p of scene.nav)ex(p[0],p[1]);}
 for(const s of samples){if(s.time<from)continue;if(s.time>to)break;ex(s.x,s.z);for(const e of s.enemies)ex(e.x,e.z);}
 if(x0>x1){x0=-10;x1=10;z0=-10;z1=10;}
 const span=Math.max(x1-x0,z1-z0,20)+4;const scale=800/span;const mx=(x0+x1)/2-span/2,mz=(z0+z1)/2-span/2;
 return {px:x=>(x-mx)*scale,py:z=>800-(z-mz)*scale,scale:scale};}
const NS="http://www.w3.org/2000/svg";
function el(name,attrs,parent){const e=document.createElementNS(NS,name);for(const k in attrs)e.setAttribute(k,attrs[k]);parent.appendChild(e);return e;}
function txt(x,y,t,fill,parent){const e=el("text",{x:x,y:y,fill:fill},parent);e.textContent=t;return e;}
const map=document.getElementById("map");
function draw(t){
 while(map.firstChild)map.removeChild(map.firstChild);
 const scene=sceneAt(t),from=scene?scene.time:0,v=fit(scene,from,t),s=sampleAt(t);
 el("rect",{x:0,y:0,width:800,height:800,fill:C.bg},map);
 if(scene){
  const shape=(s,attrs)=>{if(s[0]==="c")return el("circle",Object.assign({cx:v.px(s[2]),cy:v.py(s[3]),r:Math.max(1,s[4]*v.scale)},attrs),map);
   return el("rect",Object.assign({x:-s[4]*v.scale,y:-s[5]*v.scale,width:2*s[4]*v.scale,height:2*s[5]*v.scale,transform:"translate("+v.px(s[2])+","+v.py(s[3])+") rotate("+s[6]+")"},attrs),map);};
  for(const s of scene.floors)shape(s,{fill:C.floor,class:"floor"});
  if(scene.nav.length){let d="";for(let i=0;i+2<scene.nav.length;i+=3){d+="M"+v.px(scene.nav[i][0])+","+v.py(scene.nav[i][1])+"L"+v.px(scene.nav[i+1][0])+","+v.py(scene.nav[i+1][1])+"L"+v.px(scene.nav[i+2][0])+","+v.py(scene.nav[i+2][1])+"Z";}el("path",{d:d,fill:C.nav,id:"nav"},map);}
  for(const s of scene.solids)shape(s,{fill:C.solid,class:"solid"});
  for(const s of scene.triggers){shape(s,{fill:"none",stroke:C.trigger,"stroke-width":2,class:"trigger","data-name":s[1]});txt(v.px(s[2])+3,v.py(s[3])-3,s[1],C.trigger,map);}
 }
 let d="";for(const p of samples){if(p.time<from)continue;if(p.time>t)break;d+=(d?"L":"M")+v.px(p.x)+","+v.py(p.z);}
 if(d)el("path",{d:d,fill:"none",stroke:C.trail,"stroke-dasharray":"4 3",id:"trail"},map);
 const head=document.getElementById("head"),panels=document.getElementById("panels");panels.textContent="";
 if(s){
  const m=Math.max(5,0.35*v.scale);
  for(const a of s.drops){el("rect",{x:v.px(a.x)-m*0.7,y:v.py(a.z)-m*0.7,width:m*1.4,height:m*1.4,fill:C.drop,class:"drop","data-id":a.id,"data-x":a.x,"data-z":a.z},map);txt(v.px(a.x)+m,v.py(a.z)+4,a.kind,C.drop,map);}
  for(const a of s.inter){const x=v.px(a.x),y=v.py(a.z);el("path",{d:"M"+x+","+(y-m)+"L"+(x+m)+","+y+"L"+x+","+(y+m)+"L"+(x-m)+","+y+"Z",fill:C.inter,class:"interactable","data-id":a.id,"data-state":a.state,"data-x":a.x,"data-z":a.z},map);txt(x+m+2,y+4,a.state?a.kind+" ("+a.state+")":a.kind,C.inter,map);}
  for(const e of s.enemies){const c=enemyColour(e.state);if(e.path.length){let p="M"+v.px(e.x)+","+v.py(e.z);for(const q of e.path)p+="L"+v.px(q[0])+","+v.py(q[1]);el("path",{d:p,fill:"none",stroke:c,"stroke-opacity":0.7},map);}
   el("circle",{cx:v.px(e.x),cy:v.py(e.z),r:m,fill:c,class:"enemy","data-id":e.id,"data-state":e.state,"data-x":e.x,"data-z":e.z},map);txt(v.px(e.x)+m+2,v.py(e.z)+4,e.kind+" "+e.state,c,map);}
  if(s.pointer){el("line",{x1:v.px(s.pointer[0]),y1:v.py(s.pointer[1]),x2:v.px(s.pointer[2]),y2:v.py(s.pointer[3]),stroke:C.pointer,"stroke-width":1.5,id:"pointer"},map);if(s.pointer[4])txt(v.px(s.pointer[2])+4,v.py(s.pointer[3])-4,s.pointer[4],C.pointer,map);}
  const x=v.px(s.x),y=v.py(s.z),r=s.heading*Math.PI/180;
  el("circle",{cx:x,cy:y,r:m*1.2,fill:C.player,id:"player","data-x":s.x,"data-z":s.z,"data-heading":s.heading},map);
  el("line",{x1:x,y1:y,x2:x+Math.sin(r)*m*2.4,y2:y-Math.cos(r)*m*2.4,stroke:"#fff","stroke-width":2},map);
  head.textContent=(s.state||"(no state)")+"   "+t.toFixed(2)+" s   health "+(s.health<0?"-":s.health);
  for(const p of s.panels){const div=document.createElement("div");div.className="panel";div.textContent=p;panels.appendChild(div);}
 } else head.textContent=t.toFixed(2)+" s";
 document.getElementById("clock").textContent=t.toFixed(2)+" s";
 for(const li of document.querySelectorAll("#events li"))li.classList.toggle("past",Number(li.dataset.time)<=t);
 map.dataset.time=t.toFixed(3);
 const box=map.getBoundingClientRect();map.dataset.left=box.left;map.dataset.top=box.top;map.dataset.scale=box.width/800;
}
const list=document.getElementById("events");
for(const e of events){const li=document.createElement("li");li.dataset.time=e.time;li.textContent=e.time.toFixed(2)+" s  "+e.kind+": "+e.text;li.onclick=()=>{slider.value=e.time;draw(e.time);};list.appendChild(li);}
slider.oninput=()=>draw(Number(slider.value));
let playing=false,last=0;const button=document.getElementById("play");
function tick(now){if(!playing)return;const dt=(now-last)/1000;last=now;let t=Number(slider.value)+dt*Number(document.getElementById("speed").value);if(t>=end){t=end;playing=false;button.textContent="play";}slider.value=t;draw(t);if(playing)requestAnimationFrame(tick);}
button.onclick=()=>{playing=!playing;button.textContent=playing?"pause":"play";if(playing){if(Number(slider.value)>=end)slider.value=0;last=performance.now();requestAnimationFrame(tick);}};
const start=(/[#&]t=([0-9.]+)/.exec(location.hash)||[])[1];const t0=start?Math.min(end,Number(start)):0;slider.value=t0;draw(t0);
</script></body></html>
)PAGE";

// Replaces each occurrence of `key`, resuming the search behind the inserted value so that a value
// containing the key is not expanded again: "a" to "aa" turns "aba" into "aabaa" and stops. `key`
// must not be empty, since an empty one matches at every position and the loop would not end.
void replaceAll(std::string& text, const std::string& key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
}

}  // namespace

// Steps run from check to output: the page file is opened only after the trace has parsed and the
// page is complete in memory, so a bad trace leaves an existing page as it was.
bool writeReplayPage(const std::string& tracePath, const std::string& pagePath, std::string& error) {
  // Read it fully first: a bad trace is reported with its position, never half-embedded.
  if (!readTraceFile(tracePath, error)) return false;
  // The parsed trace is dropped and the file read a second time, because the page embeds the
  // original JSON text and not a rewritten form of it. The numbers therefore reach the script
  // exactly as the trace has them.
  std::ifstream in(tracePath, std::ios::binary);
  // Builds one JSON array out of the separate lines: {a} and {b} become [{a},{b}], with a line
  // break after the comma.
  std::string records = "[";
  std::string line;
  // Cleared only once a record has been added, so blank lines at the start cannot lead to a comma
  // before the first record.
  bool first = true;
  while (std::getline(in, line)) {
    // A blank line would put two commas in a row, and JSON.parse in the page would reject the
    // whole array.
    if (line.empty()) continue;
    if (!first) records += ",\n";
    // The line that names the format goes in as well; the script passes over records that are not
    // a scene, sample or event.
    records += line;
    first = false;
  }
  records += "]";
  // The records sit inside a script element: no "<" may open a tag there. JSON has "<" only
  // inside strings, where the escape means the same.
  replaceAll(records, "<", "\\u003c");
  // A copy, so the template keeps its markers for the next call.
  std::string page = kPage;
  // Each marker here must match one in the template letter for letter; a misspelt one is silently
  // left in the page as text.
  replaceAll(page, "@FLOOR@", rgb(Palette::floor));
  replaceAll(page, "@BG@", rgb(Palette::background));
  replaceAll(page, "@NAV@", rgb(Palette::nav));
  replaceAll(page, "@SOLID@", rgb(Palette::solid));
  replaceAll(page, "@TRIGGER@", rgb(Palette::trigger));
  replaceAll(page, "@PLAYER@", rgb(Palette::player));
  // This marker occurs twice in the template, in the style of the event list and in the script's
  // colour table, so one replacement would not be enough.
  replaceAll(page, "@TRAIL@", rgb(Palette::trail));
  replaceAll(page, "@POINTER@", rgb(Palette::pointer));
  replaceAll(page, "@DROP@", rgb(Palette::drop));
  replaceAll(page, "@INTER@", rgb(Palette::interactable));
  // Searched for after the colours are in, because they differ in length from their markers and
  // shift the position. The template must keep this marker: without it `at` is npos and replace
  // throws std::out_of_range.
  const std::size_t at = page.find("@TRACE@");
  // 7 is the length of "@TRACE@". A single replace is enough, as the marker occurs once, and it
  // avoids searching through the records just inserted.
  page.replace(at, 7, records);
  // Truncates an existing page; binary mode keeps the line ends as they are in the template.
  std::ofstream out(pagePath, std::ios::binary | std::ios::trunc);
  out << page;
  // Closing flushes what is still buffered, so a late failure such as a full disk shows in the
  // stream's state only from here on. A failed open also leaves that state set, so the one test
  // below covers opening, writing and closing.
  out.close();
  if (!out) {
    error = "cannot write " + pagePath;
    return false;
  }
  return true;
}

}  // namespace tools
