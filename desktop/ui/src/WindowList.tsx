// A list in the page's flow that puts only the items near the screen into the document, so a
// result of 100,000 lines scrolls as lightly as one of ten. Item heights are measured as they
// show; the list keeps its class's look, its gap read from the style sheet.
import { useWindowVirtualizer } from '@tanstack/react-virtual';
import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';

interface Props<T> {
  className: string;
  items: readonly T[];
  // A first guess of an item's height in pixels, until it is measured.
  estimatedHeight: number;
  renderItem: (item: T) => ReactNode;
}

// Items beyond the screen kept in the document on each side, so a short list is there whole.
const overscan = 12;

export function WindowList<T>({ className, items, estimatedHeight, renderItem }: Props<T>) {
  const listRef = useRef<HTMLUListElement>(null);
  const [placement, setPlacement] = useState({ top: 0, gap: 0 });

  // Where the list starts in the document moves when anything above it changes size.
  useLayoutEffect(() => {
    const list = listRef.current!;
    const place = () => {
      const top = list.getBoundingClientRect().top + window.scrollY;
      const gap = parseFloat(getComputedStyle(list).rowGap) || 0;
      setPlacement((old) => (old.top === top && old.gap === gap ? old : { top, gap }));
    };
    place();
    const observer = new ResizeObserver(place);
    observer.observe(document.body);
    return () => observer.disconnect();
  }, []);

  const virtualizer = useWindowVirtualizer({
    count: items.length,
    estimateSize: () => estimatedHeight,
    overscan,
    scrollMargin: placement.top,
    gap: placement.gap,
  });

  return (
    <ul className={className} ref={listRef} style={{ position: 'relative', height: virtualizer.getTotalSize(), overflowAnchor: 'none' }}>
      {virtualizer.getVirtualItems().map((row) => (
        <li
          key={row.key}
          data-index={row.index}
          ref={virtualizer.measureElement}
          aria-posinset={row.index + 1}
          aria-setsize={items.length}
          style={{
            position: 'absolute',
            left: 0,
            width: '100%',
            top: row.start - placement.top,
          }}
        >
          {renderItem(items[row.index])}
        </li>
      ))}
    </ul>
  );
}
